# Compiler and linker settings that hold for every target.

option(QUENZAL_SANITIZE "Build with the address and undefined-behaviour sanitizers" OFF)
option(QUENZAL_FUZZ "Build the fuzzers of fuzz/ (clang only), everything instrumented and sanitized" OFF)

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

# Designated initializers leave the other fields at their defaults on purpose.
add_compile_options(-Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers)
add_compile_options(-fno-semantic-interposition)
add_compile_definitions(QT_NO_KEYWORDS QT_NO_CAST_TO_ASCII)

if(QUENZAL_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_link_options(-fsanitize=address,undefined)
endif()

# Every library is instrumented for coverage; only the fuzzers themselves link libFuzzer's main.
if(QUENZAL_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "QUENZAL_FUZZ needs clang (cmake --preset fuzz)")
    endif()
    # clang 14 cannot emit the function-type check into the split parts of a coroutine.
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-sanitize-recover=all
        -fno-omit-frame-pointer)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_link_options(-fsanitize=address,undefined)
endif()

find_program(QUENZAL_MOLD mold)
if(QUENZAL_MOLD)
    add_link_options(-fuse-ld=mold)
endif()
add_link_options(LINKER:--as-needed)

find_program(QUENZAL_CCACHE ccache)
if(QUENZAL_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    # ccache needs these allowances to cache what uses a precompiled header.
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_INODECACHE=1 CCACHE_DEPEND=1
        ${QUENZAL_CCACHE})
endif()
