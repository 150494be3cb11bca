# Peak memory of ombrel-ctl loading a long source table from the simulated board.
if(TARGET ombrel-sim AND TARGET ombrel-ctl)
  ombrel_add_benchmark(NAME source_table_memory_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/SourceTableMemory_bench.cpp
                       LIBS ombrel_e2e_support)
  if(TARGET source_table_memory_bench)
    add_dependencies(source_table_memory_bench ombrel-sim ombrel-ctl)
    target_compile_definitions(source_table_memory_bench PRIVATE OMBREL_OMBREL_SIM_PATH="$<TARGET_FILE:ombrel-sim>"
                                                                 OMBREL_OMBREL_CTL_PATH="$<TARGET_FILE:ombrel-ctl>")
  endif()
endif()
