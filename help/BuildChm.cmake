# cmake -DSOURCES=help -DSHOTS=screenshots -DSTAGE=folder -DCHM=out.chm -DCHMCMD=chmcmd
#       -P BuildChm.cmake
# Gathers the pages and the pictures they show in STAGE, compiles them with chmcmd and copies
# the help file to CHM.
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE}/images)
file(GLOB pages ${SOURCES}/*.html)
file(GLOB styles ${SOURCES}/*.css)
file(COPY ${pages} ${styles} ${SOURCES}/vantry.hhp ${SOURCES}/vantry.hhc ${SOURCES}/vantry.hhk
     DESTINATION ${STAGE})

# Every picture a page shows is a screenshot of that name, or the placeholder when it was not made.
set(pictures)
foreach(page ${pages})
    file(READ ${page} text)
    string(REGEX MATCHALL "images/[A-Za-z0-9_-]+\\.png" found "${text}")
    list(APPEND pictures ${found})
endforeach()
list(REMOVE_DUPLICATES pictures)
set(missing)
foreach(picture ${pictures})
    get_filename_component(name ${picture} NAME)
    if(EXISTS ${SHOTS}/${name})
        file(COPY_FILE ${SHOTS}/${name} ${STAGE}/${picture})
    else()
        file(COPY_FILE ${SOURCES}/pictures/not-made.png ${STAGE}/${picture})
        list(APPEND missing ${name})
    endif()
endforeach()
if(missing)
    message(WARNING "help: placeholders for the screenshots not made: ${missing}")
endif()

execute_process(
    COMMAND ${CHMCMD} --verbosity 1 vantry.hhp
    WORKING_DIRECTORY ${STAGE}
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
if(NOT result EQUAL 0 OR NOT EXISTS ${STAGE}/vantry.chm OR output MATCHES "Error")
    message(FATAL_ERROR "help: chmcmd could not compile the help file:\n${output}")
endif()
file(COPY_FILE ${STAGE}/vantry.chm ${CHM})
