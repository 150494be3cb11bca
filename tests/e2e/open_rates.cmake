# Time to connect at each rate of the baud searches, against the simulators.
ombrel_add_benchmark(NAME open_rates_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/OpenRates_bench.cpp
                     LIBS receiver sirf nmea ombrel_e2e_support ombrel_test_data)
if(OMBREL_BENCHMARKS)
  add_dependencies(open_rates_bench ombrel-sim)
  target_compile_definitions(open_rates_bench PRIVATE OMBREL_OMBREL_SIM_PATH="$<TARGET_FILE:ombrel-sim>")
endif()
