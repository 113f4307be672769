# cmake -DROOT=source -DBUILD=build -DOUT=folder -P MakeScreenshots.cmake
# Runs tools/screenshots into OUT. The help file is built with or without them: a failure is
# reported and the pages then show a placeholder where a picture is missing.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
if(NOT EXISTS ${ROOT}/tools/screenshots)
    message(WARNING "help: no tools/screenshots; the help file gets placeholder pictures")
else()
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env PV_BUILD=${BUILD} bash ${ROOT}/tools/screenshots --no-build ${OUT}
        RESULT_VARIABLE result
        OUTPUT_VARIABLE output
        ERROR_VARIABLE output
        INPUT_FILE /dev/null)
    if(NOT result EQUAL 0)
        message(WARNING "help: the screenshots could not all be made (${result}); the help file "
                        "gets placeholders for the missing ones:\n${output}")
    endif()
endif()
file(TOUCH ${OUT}/made)
