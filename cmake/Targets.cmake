include(GoogleTest)

# Every source below the given folders. Headers are listed for moc, which only widget code runs.
function(zanvo_collect result with_headers)
    list(TRANSFORM ARGN APPEND /*.cpp OUTPUT_VARIABLE patterns)
    if(with_headers)
        list(TRANSFORM ARGN APPEND /*.h OUTPUT_VARIABLE headers)
        list(APPEND patterns ${headers})
    endif()
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${patterns})
    set(${result} ${files} PARENT_SCOPE)
endfunction()

function(zanvo_set_up_target target widgets)
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src)
    if(widgets)
        target_compile_options(${target} PRIVATE ${ZANVO_WIDGETS_OPTIONS})
        set_target_properties(${target} PROPERTIES AUTOMOC ON AUTOGEN_ORIGIN_DEPENDS OFF)
        # The moc step depends only on the headers it has already seen, and would miss a new one.
        file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
    else()
        target_compile_options(${target} PRIVATE ${ZANVO_ENGINE_OPTIONS})
    endif()
endfunction()

# zanvo_library(name [WIDGETS] FOLDERS folder... [EXCLUDE regex] [USES target...])
# Defines zanvo::name. It is always linked whole, because classes register themselves from their own files.
function(zanvo_library name)
    cmake_parse_arguments(arg "WIDGETS" "EXCLUDE" "FOLDERS;USES" ${ARGN})
    zanvo_collect(sources ${arg_WIDGETS} ${arg_FOLDERS})
    if(arg_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX ${arg_EXCLUDE})
    endif()

    add_library(${name}_whole INTERFACE)
    add_library(zanvo::${name} ALIAS ${name}_whole)
    set_target_properties(${name}_whole PROPERTIES ZANVO_WIDGETS ${arg_WIDGETS} ZANVO_FOLDERS "${arg_FOLDERS}")
    set_property(GLOBAL APPEND PROPERTY ZANVO_LIBRARIES ${name})

    if(sources MATCHES "\\.cpp")
        add_library(${name} STATIC ${sources})
        zanvo_set_up_target(${name} ${arg_WIDGETS})
        target_link_libraries(${name} PRIVATE ${arg_USES})
        target_link_libraries(${name}_whole INTERFACE $<LINK_LIBRARY:WHOLE_ARCHIVE,${name}>)
    endif()
    target_link_libraries(${name}_whole INTERFACE ${arg_USES})
endfunction()

# zanvo_module(name FOLDERS folder... USES target... FOR library...)
# A library of the program's own that holds what needs a large outside library, opened on first use by the given
# libraries (platform/Modules.h). It lies beside the programs and links nothing of ours: it is handed plain data.
function(zanvo_module name)
    cmake_parse_arguments(arg "" "" "FOLDERS;USES;FOR" ${ARGN})
    zanvo_collect(sources FALSE ${arg_FOLDERS})
    add_library(${name} MODULE ${sources})
    zanvo_set_up_target(${name} FALSE)
    target_link_libraries(${name} PRIVATE Qt6::Core ${arg_USES})
    # Whatever of ours it would need from a program is a link error here. The sanitizers' runtime lives in the
    # program, so their builds cannot ask that.
    if(NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
        target_link_options(${name} PRIVATE LINKER:-z,defs)
    endif()
    # The same code as an archive, for a program that is handed on alone and links it in (LinkModule).
    add_library(${name}-linked STATIC EXCLUDE_FROM_ALL ${sources})
    zanvo_set_up_target(${name}-linked FALSE)
    set_target_properties(${name}-linked PROPERTIES POSITION_INDEPENDENT_CODE ON)
    target_link_libraries(${name}-linked PUBLIC Qt6::Core ${arg_USES})
    # Whatever links one of the libraries that open it gets it built too.
    foreach(library ${arg_FOR})
        add_dependencies(${library} ${name})
    endforeach()
endfunction()

# zanvo_program(name [WIDGETS] SOURCES file... USES target...)
function(zanvo_program name)
    cmake_parse_arguments(arg "WIDGETS" "" "SOURCES;USES" ${ARGN})
    add_executable(${name} ${arg_SOURCES})
    zanvo_set_up_target(${name} ${arg_WIDGETS})
    target_link_libraries(${name} PRIVATE ${arg_USES})
endfunction()

# Defines <library>_tests from the folders of tests/ that mirror the library's.
function(zanvo_tests library)
    get_target_property(folders ${library}_whole ZANVO_FOLDERS)
    get_target_property(widgets ${library}_whole ZANVO_WIDGETS)
    zanvo_collect(sources FALSE ${folders})
    if(NOT sources)
        return()
    endif()

    set(target ${library}_tests)
    add_executable(${target} ${sources} support/TestMain.cpp)
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${target} PRIVATE zanvo::${library} test_support GTest::gmock)
    if(widgets)
        target_compile_options(${target} PRIVATE ${ZANVO_WIDGETS_TEST_OPTIONS})
        target_link_libraries(${target} PRIVATE Qt6::Test)
    else()
        target_compile_options(${target} PRIVATE ${ZANVO_ENGINE_TEST_OPTIONS})
    endif()
    # The label lets CTest run one library's tests on every core: ctest --test-dir build/dev -L swf -j 8.
    # Under LeakSanitizer, what system libraries keep until exit (fontconfig's caches, also in the programs a test
    # starts) is not counted as a leak; other builds ignore the variable.
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                         PROPERTIES TIMEOUT 300 LABELS ${library}
                         ENVIRONMENT LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/support/lsan.supp)
endfunction()
