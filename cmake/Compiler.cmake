if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "Zanvo Studio is built with Clang. Run scripts/build, or configure with one of the presets.")
endif()

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

# The shared libraries sit beside the programs, which load them by name.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)

# Flags that a precompiled header and its users must agree on. Without fused multiply-adds,
# an export has the same bytes on every processor.
set(ZANVO_LANGUAGE_FLAGS -fPIC -fvisibility=hidden -fvisibility-inlines-hidden -ffp-contract=off)

add_compile_options(${ZANVO_LANGUAGE_FLAGS} -Wall -Wextra -Werror -Wno-missing-field-initializers)
add_link_options(-fuse-ld=mold LINKER:--as-needed)

# Thin archives name their objects instead of copying them.
set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> qcST <TARGET> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_APPEND "<CMAKE_AR> qST <TARGET> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_FINISH "<CMAKE_AR> sT <TARGET>")

# Paths are made relative to the checkout, so checkouts in different folders share cache entries.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    set(CMAKE_CXX_COMPILER_LAUNCHER env
        CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1 CCACHE_INODECACHE=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        ${CCACHE_PROGRAM})
    add_compile_options(-fdebug-compilation-dir=.)
endif()
