# Helpers every subsystem folder uses, so the folders' CMakeLists stay short.

set(GAME_STD_PRECOMPILED_HEADERS
  <algorithm> <array> <cstdint> <cstring> <functional> <map> <memory>
  <set> <sstream> <string> <unordered_map> <vector>)
set(GAME_TEST_PRECOMPILED_HEADERS <gtest/gtest.h> <gmock/gmock.h> ${GAME_STD_PRECOMPILED_HEADERS}
  <cmath> <deque> <filesystem> <fstream> <list> <numeric> <random> <span>)
set(GAME_BENCH_PRECOMPILED_HEADERS <benchmark/benchmark.h> ${GAME_STD_PRECOMPILED_HEADERS})
set(GAME_HARNESS_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR})

# game_shared_precompiled_headers(<target> <holder> <property> <headers> <libs...>):
# <target> reuses the precompiled header of <holder>, a program of its own
# made on first use, compiled with the same flags (the target property
# <property> and the libraries' usage requirements), so that a header set is
# parsed once for every program of a kind instead of once per program.
# Definitions a program adds to the holder's are allowed on top of it.
function(game_shared_precompiled_headers target holder property headers)
  if(NOT TARGET ${holder})
    set(source ${PROJECT_BINARY_DIR}/${holder}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "int main() { return 0; }\n")
    add_executable(${holder} ${source})
    set_target_properties(${holder} PROPERTIES UNITY_BUILD OFF
                          RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/pch)
    if(property)
      set_target_properties(${holder} PROPERTIES ${property} ON)
    endif()
    target_link_libraries(${holder} PRIVATE ${ARGN})
    target_precompile_headers(${holder} PRIVATE ${headers})
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
      # Without a time stamp in the precompiled header, ccache can keep the
      # objects compiled against it (with the sloppiness test.sh sets).
      target_compile_options(${holder} PRIVATE -Xclang -fno-pch-timestamp)
    endif()
  endif()
  target_precompile_headers(${target} REUSE_FROM ${holder})
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(${target} PRIVATE -Xclang -fno-pch-timestamp)
  endif()
endfunction()

# game_no_undefined(<target>): the shared library must resolve every symbol
# from the libraries it links, so that it only ever needs those below it.
# Clang links its sanitizer runtimes into the program, not into each shared
# library, so a clang sanitizer build leaves the runtime's symbols to the
# program and cannot make the check as it links the library; the other builds
# do. Every build's tests check the built libraries again with
# tools/check-links.sh (the libraries are listed in the global property
# GAME_NO_UNDEFINED_TARGETS).
function(game_no_undefined target)
  set_property(GLOBAL APPEND PROPERTY GAME_NO_UNDEFINED_TARGETS ${target})
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND (GAME_SANITIZE OR GAME_FUZZ))
    return()
  endif()
  target_link_options(${target} PRIVATE LINKER:--no-undefined)
endfunction()

# game_unity_skip(<files...>): sources of the current folder that define a
# file-local name another source of the same library also defines, so they
# are compiled on their own in a unity build.
function(game_unity_skip)
  foreach(f ${ARGN})
    set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/${f} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()

# game_add_tests(<name> <dirs> LIBS <libs...> [PRECOMPILE <headers...>]
# [EXCLUDE <files...>]): one GoogleTest executable from every *.cpp in the
# folder or list of folders <dirs>, registered with CTest. PRECOMPILE names the
# program's own heavy headers (test worlds most of its files include, as
# <path/from/root.h>): the program then gets a precompiled header of its own
# that holds them too. EXCLUDE names files of <dirs> (full paths) that another
# target compiles, such as rigs shared with benchmarks or fuzz targets.
function(game_add_tests name dir)
  cmake_parse_arguments(ARG "" "" "LIBS;PRECOMPILE;EXCLUDE" ${ARGN})
  if(NOT GAME_TESTS)
    return()
  endif()
  list(TRANSFORM dir APPEND /*.cpp OUTPUT_VARIABLE globs)
  file(GLOB sources CONFIGURE_DEPENDS ${globs})
  if(ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${ARG_EXCLUDE})
  endif()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  # Test files keep their own file-local fixtures: precompiled headers, not
  # batches, speed them up.
  set_target_properties(${name} PROPERTIES GAME_TEST_CODE ON UNITY_BUILD OFF)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  # GoogleTest's and the standard library's headers are most of what a test
  # file compiles: parse them once for every test program.
  if(ARG_PRECOMPILE)
    target_precompile_headers(${name} PRIVATE ${GAME_TEST_PRECOMPILED_HEADERS} ${ARG_PRECOMPILE})
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
      target_compile_options(${name} PRIVATE -Xclang -fno-pch-timestamp)
    endif()
  else()
    game_shared_precompiled_headers(${name} game_test_pch GAME_TEST_CODE
      "${GAME_TEST_PRECOMPILED_HEADERS}" GTest::gtest GTest::gmock)
  endif()
  target_compile_definitions(${name} PRIVATE GAME_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # One CTest test per test suite (cmake/GameTestSuites.cmake says why),
  # listed from the program each time it is built.
  set(suites_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D TEST_EXECUTABLE=$<TARGET_FILE:${name}> -D CTEST_FILE=${suites_file}
            -D TEST_ENVIRONMENT=GAME_SOURCE_DIR=${PROJECT_SOURCE_DIR} -D DISCOVERY_TIMEOUT=60
            -P ${GAME_HARNESS_SOURCE_DIR}/GameTestSuites.cmake
    BYPRODUCTS ${suites_file} VERBATIM)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
  file(CONFIGURE OUTPUT ${include_file} CONTENT [=[
if(EXISTS "@suites_file@")
  include("@suites_file@")
else()
  add_test(@name@_NOT_BUILT @name@_NOT_BUILT)
endif()
]=] @ONLY)
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# game_add_fuzzers(<dir> LIBS <libs...>): one libFuzzer executable per
# *.cpp in <dir>, named after the file. Only built with GAME_FUZZ.
function(game_add_fuzzers dir)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  if(NOT GAME_FUZZ)
    return()
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  foreach(src ${sources})
    get_filename_component(stem ${src} NAME_WE)
    add_executable(${stem} ${src})
    set_target_properties(${stem} PROPERTIES UNITY_BUILD OFF)
    target_link_libraries(${stem} PRIVATE ${ARG_LIBS})
    target_link_options(${stem} PRIVATE -fsanitize=fuzzer)
    # Each fuzz target is one small file: the standard library's headers are
    # most of what it compiles.
    game_shared_precompiled_headers(${stem} game_fuzz_pch "" "${GAME_STD_PRECOMPILED_HEADERS}")
    set_target_properties(${stem} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz)
  endforeach()
endfunction()

# game_add_bench(<name> <dirs> LIBS <libs...> [ONCE_SKIPS <regex>] [OWN_PCH]): one
# Google Benchmark program from every *.cpp in the folder or list of folders
# <dirs>. ONCE_SKIPS names the benchmarks whose fixtures are too costly to set
# up in the sanitizer build's single run; tools/bench.sh still runs them.
function(game_add_bench name dir)
  cmake_parse_arguments(ARG "OWN_PCH" "ONCE_SKIPS" "LIBS" ${ARGN})
  if(NOT GAME_BENCH)
    return()
  endif()
  list(TRANSFORM dir APPEND /*.cpp OUTPUT_VARIABLE globs)
  file(GLOB sources CONFIGURE_DEPENDS ${globs})
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  set_target_properties(${name} PROPERTIES GAME_BENCH_CODE ON UNITY_BUILD OFF)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
  if(ARG_OWN_PCH)
    # Libraries whose usage adds definitions (SDL's -D_REENTRANT) make a
    # header compiled for the other benchmarks unusable here.
    target_precompile_headers(${name} PRIVATE ${GAME_BENCH_PRECOMPILED_HEADERS})
  else()
    game_shared_precompiled_headers(${name} game_bench_pch GAME_BENCH_CODE
      "${GAME_BENCH_PRECOMPILED_HEADERS}" benchmark::benchmark)
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
  # In a test build every benchmark runs once, a single iteration, so that a
  # benchmark that no longer builds or runs fails the test command; timings
  # come from tools/bench.sh on an optimised build.
  if(GAME_TESTS)
    set(once_filter)
    if(ARG_ONCE_SKIPS)
      set(once_filter "--benchmark_filter=-${ARG_ONCE_SKIPS}")
    endif()
    add_test(NAME ${name}.runs_once COMMAND ${name} --benchmark_min_time=0 ${once_filter})
    set_tests_properties(${name}.runs_once PROPERTIES
      ENVIRONMENT "GAME_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  endif()
endfunction()

# game_plugin_alone(<plugin> <dir>): the plug-in linked once more, as <dir>'s
# only library, for the tests whose library manager scans a folder that holds
# that plug-in alone (the target <plugin>_alone). A copy of the run tree's
# file would not find the game's libraries from there: a plug-in looks for
# them through a run path relative to where it lies.
function(game_plugin_alone plugin dir)
  get_target_property(sources ${plugin} SOURCES)
  get_target_property(libraries ${plugin} LINK_LIBRARIES)
  get_target_property(options ${plugin} LINK_OPTIONS)
  get_target_property(depends ${plugin} LINK_DEPENDS)
  add_library(${plugin}_alone MODULE ${sources})
  target_link_libraries(${plugin}_alone PRIVATE ${libraries})
  if(options)
    target_link_options(${plugin}_alone PRIVATE ${options})
  endif()
  if(depends)
    set_target_properties(${plugin}_alone PROPERTIES LINK_DEPENDS "${depends}")
  endif()
  set_target_properties(${plugin}_alone PROPERTIES OUTPUT_NAME ${plugin} LIBRARY_OUTPUT_DIRECTORY ${dir})
endfunction()

# Directories holding one plug-in each, for the tests that load a plug-in
# through the library manager (it scans a whole directory).
set(LUMETRA_TEST_DIR ${PROJECT_BINARY_DIR}/renderer_plugin_only)
set(TACTOR_TEST_DIR ${PROJECT_BINARY_DIR}/input_plugin_only)
# The engine's small test plug-ins, one folder per set.
set(GAME_TEST_PLUGIN_ROOT ${PROJECT_BINARY_DIR}/test_plugins)
