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
endfunction()

# lyro_test(<name> SOURCES ... DEPS ...): a GoogleTest executable registered with CTest.
# Fuzz builds skip the unit tests; they only run the fuzz targets.
function(lyro_test name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  if(LYRO_FUZZ)
    return()
  endif()
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gmock GTest::gtest_main Threads::Threads)
  # Settings a test writes without choosing its own folders land in the build tree, never in
  # the user's configuration.
  set(home ${CMAKE_BINARY_DIR}/test-config)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300
    ENVIRONMENT "XDG_CONFIG_HOME=${home};LYRO_WINDIR=${home}/windows")
endfunction()

# lyro_fuzz(<name> SOURCES ... DEPS ... CORPUS <dir> RUNS <n>): a libFuzzer target, built and
# run for a fixed number of inputs only in the fuzz build (clang).
function(lyro_fuzz name)
  cmake_parse_arguments(A "" "CORPUS;RUNS" "SOURCES;DEPS" ${ARGN})
  if(NOT LYRO_FUZZ)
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
