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

# pv_library(NAME DIR dir LIBS ...): the one static library of a folder, of every .cpp file in DIR
# but main.cpp, the entry of the program that a folder may make. A folder that holds no code yet
# gives an interface library, so that its users link already.
function(pv_library name)
    cmake_parse_arguments(ARG "" "DIR" "LIBS" ${ARGN})
    file(GLOB srcs CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
    list(REMOVE_ITEM srcs ${ARG_DIR}/main.cpp)
    if(srcs)
        add_library(${name} STATIC ${srcs})
        target_link_libraries(${name} PUBLIC pv_options ${ARG_LIBS})
    else()
        add_library(${name} INTERFACE)
        target_link_libraries(${name} INTERFACE pv_options ${ARG_LIBS})
    endif()
endfunction()
