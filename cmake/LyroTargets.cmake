# Small helpers shared by every folder's CMakeLists.txt.
include(GoogleTest)

# lyro_library(<name> SOURCES ... DEPS ...): a static library whose include root is the
# repository root, so headers are included as "store/util/exception.h".
function(lyro_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(A_DEPS)
    target_link_libraries(${name} PUBLIC ${A_DEPS})
  endif()
  lyro_library_headers(${name})
endfunction()

# The standard library's most used headers, parsed once for every library (LYRO_PCH). They are
# precompiled without any definition of the libraries' own, so the libraries, whose definitions
# differ (Qt's modules, the test frameworks), can all reuse them.
set(LYRO_LIB_HEADERS <algorithm> <cstdint> <functional> <map> <memory> <optional> <sstream>
  <string> <vector>)
function(lyro_library_headers name)
  if(NOT LYRO_PCH)
    return()
  endif()
  if(NOT TARGET lyro_lib_pch)
    set(src ${PROJECT_BINARY_DIR}/lyro_lib_pch.cpp)
    if(NOT EXISTS ${src})
      file(WRITE ${src} "namespace lyro {}\n")
    endif()
    add_library(lyro_lib_pch STATIC EXCLUDE_FROM_ALL ${src})
    target_precompile_headers(lyro_lib_pch PRIVATE ${LYRO_LIB_HEADERS})
    set_target_properties(lyro_lib_pch PROPERTIES UNITY_BUILD OFF)
    lyro_ccache_pch(lyro_lib_pch)
  endif()
  target_precompile_headers(${name} REUSE_FROM lyro_lib_pch)
  lyro_ccache_pch(${name})
endfunction()

# lyro_moc(<target>): runs Qt's moc on each header among <target>'s sources and compiles what it
# writes with <target>'s own sources, in their batch (a header without a QObject class gives an
# empty file). moc needs only the class declarations: it is given the repository root alone, so
# it reads the header and the project's headers it includes, where with Qt's include folders it
# would read every Qt header again for each header it is run on. What it writes is the same.
function(lyro_moc target)
  get_target_property(sources ${target} SOURCES)
  # Ninja makes an output's folder itself, make does not: moc needs it there to write into.
  file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/moc)
  foreach(source ${sources})
    if(NOT source MATCHES "\\.h$")
      continue()
    endif()
    get_filename_component(header ${source} ABSOLUTE)
    file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR} ${header})
    string(REGEX REPLACE "[/.]" "_" name ${name})
    set(out ${CMAKE_CURRENT_BINARY_DIR}/moc/moc_${name}.cpp)
    add_custom_command(OUTPUT ${out}
      COMMAND Qt6::moc --no-notes -I${PROJECT_SOURCE_DIR} ${header} -o ${out}
      DEPENDS ${header} Qt6::moc
      COMMENT "moc ${source}" VERBATIM)
    target_sources(${target} PRIVATE ${out})
  endforeach()
endfunction()

# lyro_compile_alone(<target> REASON <why> <source>...): sources of <target> compiled on their
# own instead of in a batch (LYRO_UNITY), for a reason the call states. A file-local name that
# meets a neighbour's is no reason: name it apart (scripts/check-batches finds such names).
function(lyro_compile_alone target)
  cmake_parse_arguments(A "" "REASON" "" ${ARGN})
  if(NOT A_REASON)
    message(FATAL_ERROR "lyro_compile_alone(${target}) needs a REASON")
  endif()
  if(TARGET ${target})
    set_source_files_properties(${A_UNPARSED_ARGUMENTS} TARGET_DIRECTORY ${target}
      PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
endfunction()

# GoogleTest and the standard library, parsed once for every test executable. The Qt tests
# compile with Qt's flags: they share a second header, parsed once with the Qt headers they use,
# and each links the same Qt modules, so every one compiles with the flags that header was
# made with.
set(LYRO_TEST_HEADERS <gtest/gtest.h> <algorithm> <cstdint> <filesystem>
  <fstream> <functional> <map> <memory> <sstream> <string> <vector>)
set(LYRO_QT_TEST_HEADERS <QApplication> <QDir> <QLabel> <QPushButton> <QString> <QTemporaryDir>
  <QTest> <QTimer> <QWidget>)
set(LYRO_QT_TEST_MODULES Qt6::Core Qt6::Gui Qt6::Widgets Qt6::PrintSupport Qt6::Network Qt6::Test)

# Compile options for the test executables' own sources and their precompiled headers, after the
# build's flags. The sanitizer build leaves out the tests' line tables with -g0: a report names
# each test frame by its function, the product's frames keep file and line.
set(LYRO_TEST_CODE_OPTIONS "" CACHE STRING "Compile options for the test executables' own sources")

# lyro_test_headers(<name> <deps>): gives the test executable <name> its precompiled headers.
function(lyro_test_headers name deps)
  if(NOT LYRO_PCH)
    return()
  endif()
  if("Qt6::Widgets" IN_LIST deps OR "Qt6::Test" IN_LIST deps)
    target_link_libraries(${name} PRIVATE ${LYRO_QT_TEST_MODULES})
    lyro_reuse_test_pch(${name} lyro_qt_test_pch
      HEADERS ${LYRO_TEST_HEADERS} ${LYRO_QT_TEST_HEADERS} LINKS ${LYRO_QT_TEST_MODULES})
  else()
    lyro_reuse_test_pch(${name} lyro_test_pch HEADERS ${LYRO_TEST_HEADERS})
  endif()
endfunction()

# lyro_reuse_test_pch(<name> <pch> HEADERS ... LINKS ...): <name> reuses the precompiled
# headers of the executable <pch>, made on first use with the test frameworks and LINKS.
function(lyro_reuse_test_pch name pch)
  cmake_parse_arguments(A "" "" "HEADERS;LINKS" ${ARGN})
  if(NOT TARGET ${pch})
    set(src ${PROJECT_BINARY_DIR}/${pch}.cpp)
    if(NOT EXISTS ${src})
      file(WRITE ${src} "int main() { return 0; }\n")
    endif()
    add_executable(${pch} EXCLUDE_FROM_ALL ${src})
    target_link_libraries(${pch} PRIVATE ${A_LINKS} GTest::gmock GTest::gtest Threads::Threads)
    target_precompile_headers(${pch} PRIVATE ${A_HEADERS})
    target_compile_options(${pch} PRIVATE ${LYRO_TEST_CODE_OPTIONS})
    set_target_properties(${pch} PROPERTIES UNITY_BUILD OFF)
    lyro_ccache_pch(${pch})
  endif()
  target_precompile_headers(${name} REUSE_FROM ${pch})
  lyro_ccache_pch(${name})
endfunction()

# ccache caches a compilation that uses a precompiled header only when told that the header's
# macros and time stamps may be trusted; without it every test source would be compiled anew.
function(lyro_ccache_pch name)
  if(LYRO_PCH AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
    set_property(TARGET ${name} PROPERTY CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
      CCACHE_SLOPPINESS=pch_defines,time_macros
      ${CMAKE_CXX_COMPILER_LAUNCHER})
  endif()
endfunction()

# With LYRO_TEST_SHARDS above 0 each test executable is registered as that many CTest tests,
# each running its share of the test cases in one process (GoogleTest's sharding), instead of
# one process per test case: starting a process costs more than most test cases do (under the
# sanitizers most of all). Every test case still runs; a failing shard shows its cases' output.
set(LYRO_TEST_SHARDS 0 CACHE STRING
  "Run each test executable as this many processes (0: one CTest test per test case)")

# lyro_test(<name> SOURCES ... DEPS ... [COST <seconds>]): a GoogleTest executable registered with
# CTest. COST is about what the whole executable takes under the sanitizers: CTest starts the
# costliest tests first, so the run does not end waiting for one long shard. A fresh build has no
# timings of earlier runs to order them by. An executable without a COST (a few seconds at most)
# runs as one process: more processes would each start and load it for a share of little.
# Fuzz builds skip the unit tests; they only run the fuzz targets.
function(lyro_test name)
  cmake_parse_arguments(A "" "COST" "SOURCES;DEPS" ${ARGN})
  if(LYRO_FUZZ)
    return()
  endif()
  add_executable(${name} ${A_SOURCES})
  set_target_properties(${name} PROPERTIES UNITY_BUILD_BATCH_SIZE "${LYRO_TEST_UNITY_BATCH}")
  target_compile_options(${name} PRIVATE ${LYRO_TEST_CODE_OPTIONS})
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gmock GTest::gtest_main Threads::Threads)
  lyro_test_headers(${name} "${A_DEPS}")
  # Settings a test writes without choosing its own folders land in the build tree, never in
  # the user's configuration.
  set(home ${CMAKE_BINARY_DIR}/test-config)
  set(env "XDG_CONFIG_HOME=${home};LYRO_WINDIR=${home}/windows")
  if(LYRO_TEST_SHARDS GREATER 0)
    set(shards ${LYRO_TEST_SHARDS})
    if(NOT A_COST)
      set(shards 1)
    endif()
    math(EXPR last "${shards} - 1")
    foreach(index RANGE ${last})
      math(EXPR number "${index} + 1")
      add_test(NAME ${name}/${number} COMMAND ${name} --gtest_also_run_disabled_tests
               WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
      set_tests_properties(${name}/${number} PROPERTIES TIMEOUT 1500 ENVIRONMENT
        "${env};GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}")
      if(A_COST)
        set_tests_properties(${name}/${number} PROPERTIES COST ${A_COST})
      endif()
    endforeach()
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 ENVIRONMENT "${env}")
  endif()
endfunction()

# lyro_fuzz(<name> SOURCES ... DEPS ... CORPUS <dir> RUNS <n>): a libFuzzer target, run for a
# fixed number of inputs. Built in the fuzz build (clang, every library instrumented for
# coverage: scripts/fuzz) and in the sanitizer build compiled by clang, where only the target's
# own source is instrumented: scripts/test's short runs there replay and mutate the corpus under
# the sanitizers without compiling everything a third time.
function(lyro_fuzz name)
  cmake_parse_arguments(A "" "CORPUS;RUNS" "SOURCES;DEPS" ${ARGN})
  if(NOT LYRO_FUZZ AND NOT LYRO_FUZZ_IN_SANITIZE)
    return()
  endif()
  if(NOT A_RUNS)
    set(A_RUNS 20000)
  endif()
  add_executable(${name} ${A_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${A_DEPS})
  set(work ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus)
  add_test(NAME ${name}
           COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1
                   $<TARGET_FILE:${name}> -runs=${A_RUNS} -seed=1 -max_len=65536
                   -timeout=10 -rss_limit_mb=2048 ${work} ${A_CORPUS})
  set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 900)
  file(MAKE_DIRECTORY ${work})
  set_property(GLOBAL APPEND PROPERTY LYRO_FUZZ_TARGETS ${name})
endfunction()

# lyro_bench(<name> SOURCES ... DEPS ...): a Google Benchmark executable (not a test).
function(lyro_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark)
endfunction()
