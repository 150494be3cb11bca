# Peak memory of ombrel-ctl loading a long source table from the simulated board.
ombrel_add_benchmark(NAME source_table_memory_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/SourceTableMemory_bench.cpp
                     LIBS ombrel_e2e_support)
if(OMBREL_BENCHMARKS)
  add_dependencies(source_table_memory_bench ombrel-sim ombrel-ctl)
  target_compile_definitions(source_table_memory_bench PRIVATE OMBREL_OMBREL_SIM_PATH="$<TARGET_FILE:ombrel-sim>"
                                                               OMBREL_OMBREL_CTL_PATH="$<TARGET_FILE:ombrel-ctl>")
endif()
