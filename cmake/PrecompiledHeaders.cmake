# The precompiled headers hold system headers only and live in the user's cache folder. CMake's own would be
# built into each build folder with its absolute path inside, and no two checkouts would share a ccache entry.

if(DEFINED ENV{XDG_CACHE_HOME})
    set(user_cache $ENV{XDG_CACHE_HOME})
else()
    set(user_cache $ENV{HOME}/.cache)
endif()
set(ZANVO_PCH_FOLDER ${user_cache}/zanvo-build CACHE PATH "Where precompiled headers are shared between checkouts")

# Precompiles the named files of cmake/pch as one header, unless that has been done, and returns its path.
function(zanvo_precompile result)
    cmake_parse_arguments(arg "" "" "HEADERS;FLAGS" ${ARGN})

    set(text "")
    foreach(name IN LISTS arg_HEADERS)
        set(path ${PROJECT_SOURCE_DIR}/cmake/pch/${name}.h)
        file(READ ${path} part)
        string(APPEND text "${part}")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
    endforeach()

    string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
    separate_arguments(flags UNIX_COMMAND "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${config}}")
    list(APPEND flags -std=c++20 ${ZANVO_LANGUAGE_FLAGS} ${arg_FLAGS})
    foreach(folder IN LISTS Qt6Widgets_INCLUDE_DIRS Qt6Test_INCLUDE_DIRS)
        list(APPEND flags -isystem ${folder})
    endforeach()

    string(MD5 key "${CMAKE_CXX_COMPILER_VERSION} ${Qt6_VERSION} ${flags} ${text}")
    set(header ${ZANVO_PCH_FOLDER}/${key}.h)
    set(pch ${ZANVO_PCH_FOLDER}/${key}.pch)

    file(LOCK ${header}.lock GUARD FUNCTION)
    # The compiler refuses a precompiled header that is missing or older than a system header.
    execute_process(
        COMMAND ${CMAKE_CXX_COMPILER} ${flags} -include-pch ${pch} -Xclang -fmodules-validate-system-headers
                -fsyntax-only -x c++ /dev/null
        RESULT_VARIABLE stale OUTPUT_QUIET ERROR_QUIET)
    if(stale)
        message(STATUS "Precompiling ${arg_HEADERS}")
        file(WRITE ${header} "${text}")
        execute_process(
            COMMAND ${CMAKE_CXX_COMPILER} ${flags} -fpch-instantiate-templates -x c++-header ${header} -o ${pch}
            COMMAND_ERROR_IS_FATAL ANY)
    endif()
    set(${result} ${arg_FLAGS} "SHELL:-include-pch ${pch}" PARENT_SCOPE)
endfunction()

zanvo_precompile(ZANVO_ENGINE_OPTIONS HEADERS Engine)
zanvo_precompile(ZANVO_WIDGETS_OPTIONS HEADERS Engine Widgets)
# Test code runs once, so optimising it costs more than it saves.
set(test_flags -O0 -DGTEST_HAS_PTHREAD=1)
zanvo_precompile(ZANVO_ENGINE_TEST_OPTIONS HEADERS Engine Tests FLAGS ${test_flags})
zanvo_precompile(ZANVO_WIDGETS_TEST_OPTIONS HEADERS Engine Widgets Tests FLAGS ${test_flags})
