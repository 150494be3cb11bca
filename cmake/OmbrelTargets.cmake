include(GoogleTest)
include(${CMAKE_CURRENT_LIST_DIR}/ExposeFolder.cmake)

# Helpers every folder uses, so that tests, fuzz targets and benchmarks are added
# the same way everywhere.

# ombrel_add_test(NAME name SOURCES a_test.cpp... LIBS lib... [LABELS l...] [TIMEOUT s])
# One GoogleTest executable; its cases are listed in ctest one by one.
function(ombrel_add_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  if(NOT T_LABELS)
    set(T_LABELS unit)
  endif()
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS "${T_LABELS}")
  # The sanitizer stages of the test command build the unit tests alone ("unit_test_targets").
  if("unit" IN_LIST T_LABELS)
    set_property(GLOBAL APPEND PROPERTY OMBREL_UNIT_TEST_TARGETS ${T_NAME})
  endif()
endfunction()

# libFuzzer steers by the coverage of the code under test, which lives in the folder
# libraries: instrument all code for coverage (the fuzz binaries add libFuzzer itself).
if(OMBREL_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# ombrel_add_fuzzer(NAME name SOURCE fuzz.cpp LIBS lib... [CORPUS dir])
# With OMBREL_FUZZ: a libFuzzer binary and a bounded ctest run over a copy of the
# corpus. Without: the same entry point linked to a replay main that feeds every
# corpus file once, so the corpus stays a regression test in every build.
function(ombrel_add_fuzzer)
  cmake_parse_arguments(F "" "NAME;SOURCE;CORPUS" "LIBS" ${ARGN})
  if(OMBREL_FUZZ)
    add_executable(${F_NAME} ${F_SOURCE})
    target_compile_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
    target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
    set_property(GLOBAL APPEND PROPERTY OMBREL_FUZZ_TARGETS ${F_NAME})
    set(work ${CMAKE_CURRENT_BINARY_DIR}/${F_NAME}-corpus)
    if(F_CORPUS)
      set(seed ${F_CORPUS})
    else()
      set(seed "")
    endif()
    add_test(NAME fuzz_${F_NAME}
      COMMAND ${CMAKE_SOURCE_DIR}/scripts/run-fuzzer $<TARGET_FILE:${F_NAME}> ${work} ${seed})
    set_tests_properties(fuzz_${F_NAME} PROPERTIES TIMEOUT 300 LABELS fuzz)
  else()
    add_executable(${F_NAME}_replay ${F_SOURCE} ${CMAKE_SOURCE_DIR}/tests/fuzz/replay_main.cpp)
    target_link_libraries(${F_NAME}_replay PRIVATE ${F_LIBS})
    if(F_CORPUS)
      add_test(NAME fuzz_replay_${F_NAME} COMMAND ${F_NAME}_replay ${F_CORPUS})
      set_tests_properties(fuzz_replay_${F_NAME} PROPERTIES TIMEOUT 120 LABELS unit)
      set_property(GLOBAL APPEND PROPERTY OMBREL_UNIT_TEST_TARGETS ${F_NAME}_replay)
    endif()
  endif()
endfunction()

# ombrel_add_benchmark(NAME name SOURCES b.cpp... LIBS lib...)
# A Google Benchmark program; ctest runs it briefly so that its figures are printed
# in the test log. Targets are read from the figures, never asserted in tests.
function(ombrel_add_benchmark)
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  if(NOT OMBREL_BENCHMARKS)
    return()
  endif()
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark Threads::Threads)
  add_test(NAME bench_${B_NAME} COMMAND ${B_NAME} --benchmark_min_time=0.05)
  set_tests_properties(bench_${B_NAME} PROPERTIES TIMEOUT 300 LABELS bench)
endfunction()
