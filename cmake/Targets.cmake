# The three kinds of target: a library, a program, a test program. Each takes every source file
# under its folder, so adding a file never means editing a list.

include(GoogleTest)

# One list of common headers, precompiled in four flavours: core, quick, core_test, quick_test.
function(_quenzal_precompile flavour)
    set(libraries Qt6::Core fmt::fmt)
    set(headers <algorithm> <array> <chrono> <coroutine> <deque> <functional> <map> <memory> <optional>
        <ranges> <set> <span> <string> <unordered_map> <variant> <vector> <fmt/format.h>
        <QByteArray> <QDateTime> <QHash> <QObject> <QPointer> <QString> <QStringList> <QUrl> <QVariant>)
    if(flavour MATCHES "quick")
        list(APPEND libraries Qt6::Quick)
        list(APPEND headers <QColor> <QImage> <QPainter> <QQmlEngine> <QQuickItem> <QQuickWindow>)
    endif()
    if(flavour MATCHES "test")
        list(APPEND libraries GTest::gmock)
        list(APPEND headers <gmock/gmock.h> <gtest/gtest.h>)
    endif()
    # Not empty, or AUTOMOC warns of it on every first build.
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/pch/${flavour}.cpp CONTENT "// The precompiled headers only.\n")
    add_library(pch_${flavour} OBJECT ${CMAKE_BINARY_DIR}/pch/${flavour}.cpp)
    target_link_libraries(pch_${flavour} PUBLIC ${libraries})
    target_precompile_headers(pch_${flavour} PRIVATE ${headers})
endfunction()

foreach(flavour core quick core_test quick_test)
    _quenzal_precompile(${flavour})
endforeach()

function(_quenzal_use_pch target flavour)
    get_target_property(libraries pch_${flavour} LINK_LIBRARIES)
    target_link_libraries(${target} PRIVATE ${libraries})
    target_precompile_headers(${target} REUSE_FROM pch_${flavour})
endfunction()

# The sources under the given folders (default: the current one). A main.cpp belongs to a program.
function(_quenzal_sources result)
    set(folders ${ARGN})
    if(NOT folders)
        set(folders .)
    endif()
    set(sources)
    foreach(folder ${folders})
        get_filename_component(folder ${folder} ABSOLUTE)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
        list(APPEND sources ${found})
    endforeach()
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    list(APPEND sources ${CMAKE_BINARY_DIR}/pch/core.cpp)
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

# quenzal_library(NAME [PCH flavour] [FOLDERS ...] [PUBLIC ...] [PRIVATE ...])
# Its headers are included by their path from the folder above it: "engine/Runtime.h".
function(quenzal_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "PCH" "FOLDERS;PUBLIC;PRIVATE")
    _quenzal_sources(sources ${arg_FOLDERS})
    add_library(${name} STATIC ${sources})
    cmake_path(GET CMAKE_CURRENT_SOURCE_DIR PARENT_PATH root)
    target_include_directories(${name} PUBLIC ${root})
    target_link_libraries(${name} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
    if(arg_PCH)
        _quenzal_use_pch(${name} ${arg_PCH})
    endif()
endfunction()

# quenzal_program(NAME SOURCES ... [PCH flavour] LINK ...)
function(quenzal_program name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "PCH" "SOURCES;LINK")
    add_executable(${name} ${arg_SOURCES})
    target_link_libraries(${name} PRIVATE ${arg_LINK})
    if(arg_PCH)
        _quenzal_use_pch(${name} ${arg_PCH})
    endif()
endfunction()

# quenzal_tests(FOLDER [PCH flavour] LINK ...): the program FOLDER_tests, with "/" written as "_".
function(quenzal_tests folder)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "PCH" "LINK")
    string(REPLACE "/" "_" name "${folder}_tests")
    _quenzal_sources(sources ${folder})
    add_executable(${name} ${sources})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${name} PRIVATE ${arg_LINK} GTest::gmock)
    if(NOT arg_PCH)
        set(arg_PCH core_test)
    endif()
    _quenzal_use_pch(${name} ${arg_PCH})
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
        TEST_PREFIX "${folder}: " PROPERTIES TIMEOUT 900)
endfunction()
