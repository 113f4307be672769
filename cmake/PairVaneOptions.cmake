# Compiler and linker settings shared by the program, its libraries and its tests.

add_library(pv_options INTERFACE)
target_compile_definitions(pv_options INTERFACE UNICODE _UNICODE _WIN32_WINNT=0x0601 WINVER=0x0601 NOMINMAX)
target_compile_options(pv_options INTERFACE $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra>)
# The one version number, from project() in CMakeLists.txt: "1.2". The resources, the window's
# title, the installer's name and the tests take it from here.
set(PV_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})
# The generated headers (base/Version.h) stand in the build folder beside the sources' folders.
set(PV_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
configure_file(${PROJECT_SOURCE_DIR}/base/Version.h.in ${PV_GENERATED_DIR}/base/Version.h @ONLY)
target_include_directories(pv_options INTERFACE ${PROJECT_SOURCE_DIR} ${PV_GENERATED_DIR})
# Static run time: PairVane.exe needs no DLL beyond the system's.
target_link_options(pv_options INTERFACE -static -static-libgcc -static-libstdc++ -Wl,--large-address-aware)

# The checked build of the tests and of every library they link: the standard library's checks
# (bounds, iterators of the debug containers), stack protection, and symbols that Wine's debugger
# reads (DWARF 4: Wine 8 names no function from DWARF 5), so that a fault stops where it happens
# and a crash prints a backtrace with functions and lines. The debug containers change the layout
# of the standard types, so everything linked into one test program is built this way, GoogleTest
# too. The shipped programs are built from the plain libraries.
add_library(pv_checked_options INTERFACE)
target_link_libraries(pv_checked_options INTERFACE pv_options)
set(PV_CHECKED_DEFINITIONS _GLIBCXX_ASSERTIONS _GLIBCXX_DEBUG)
set(PV_CHECKED_COMPILE_OPTIONS -O1 -g -gdwarf-4 -fno-omit-frame-pointer -fstack-protector-strong)
target_compile_definitions(pv_checked_options INTERFACE ${PV_CHECKED_DEFINITIONS})
target_compile_options(pv_checked_options INTERFACE ${PV_CHECKED_COMPILE_OPTIONS})
target_link_options(pv_checked_options INTERFACE -fstack-protector-strong)

# pv_checked_libs(OUT LIBS...): the checked form of each library named, NAME_checked for the
# project's own (pv_...), the name itself for the system's.
function(pv_checked_libs out)
    set(libs)
    foreach(lib ${ARGN})
        if(lib MATCHES "^pv_")
            list(APPEND libs ${lib}_checked)
        else()
            list(APPEND libs ${lib})
        endif()
    endforeach()
    set(${out} ${libs} PARENT_SCOPE)
endfunction()

# pv_library(NAME DIR dir LIBS ...): the one static library of a folder, of every .cpp file in DIR
# but main.cpp, the entry of the program that a folder may make, and its checked twin NAME_checked
# for the tests (built only when a test needs it). A folder that holds no code yet gives interface
# libraries, so that their users link already.
function(pv_library name)
    cmake_parse_arguments(ARG "" "DIR" "LIBS" ${ARGN})
    file(GLOB srcs CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
    list(REMOVE_ITEM srcs ${ARG_DIR}/main.cpp)
    pv_checked_libs(checked_libs ${ARG_LIBS})
    if(srcs)
        add_library(${name} STATIC ${srcs})
        target_link_libraries(${name} PUBLIC pv_options ${ARG_LIBS})
        add_library(${name}_checked STATIC EXCLUDE_FROM_ALL ${srcs})
        target_link_libraries(${name}_checked PUBLIC pv_checked_options ${checked_libs})
    else()
        add_library(${name} INTERFACE)
        target_link_libraries(${name} INTERFACE pv_options ${ARG_LIBS})
        add_library(${name}_checked INTERFACE)
        target_link_libraries(${name}_checked INTERFACE pv_checked_options ${checked_libs})
    endif()
endfunction()
