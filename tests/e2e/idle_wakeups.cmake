# Idle cost: ombrel's wake-ups and processor time while nothing happens, beside gpsd on
# the same simulated receiver stream (label bench).
find_program(OMBREL_IDLE_GPSD gpsd PATHS /usr/sbin /usr/local/sbin)
if(NOT OMBREL_IDLE_GPSD)
  set(OMBREL_IDLE_GPSD /usr/sbin/gpsd)  # the benchmark says it is missing
endif()
find_package(PkgConfig REQUIRED)
find_package(nlohmann_json REQUIRED)
pkg_check_modules(OMBREL_IDLE_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
ombrel_add_benchmark(NAME idle_wakeups_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/IdleWakeups_bench.cpp
                     LIBS ombrel_e2e_support PkgConfig::OMBREL_IDLE_HTTPLIB nlohmann_json::nlohmann_json)
if(OMBREL_BENCHMARKS)
  add_dependencies(idle_wakeups_bench ombrel ombrel-sim)
  target_compile_definitions(idle_wakeups_bench PRIVATE OMBREL_OMBREL_PATH="$<TARGET_FILE:ombrel>"
                             OMBREL_OMBREL_SIM_PATH="$<TARGET_FILE:ombrel-sim>" OMBREL_GPSD_PATH="${OMBREL_IDLE_GPSD}")
endif()
