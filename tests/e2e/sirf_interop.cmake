# The basic GPS receiver end to end: CSirfReceiver and ombrel-ctl --sirf against
# `ombrel-sim sirf`, gpsd on the simulator, real captures through ombrel-decode --sirf,
# and the decoding speed against gpsd's gpsdecode.
find_program(OMBREL_GPSD gpsd PATHS /usr/sbin /usr/local/sbin)
if(NOT OMBREL_GPSD)
  set(OMBREL_GPSD /usr/sbin/gpsd)  # the test says it is missing
endif()

ombrel_add_e2e_test(NAME e2e_sirf_simulator
                    SOURCES ${CMAKE_CURRENT_LIST_DIR}/sirf_simulator_e2e_test.cpp
                    LIBS sirf PROGRAMS ombrel-sim ombrel-ctl TIMEOUT 90)
ombrel_add_e2e_test(NAME e2e_sirf_gpsd
                    SOURCES ${CMAKE_CURRENT_LIST_DIR}/sirf_gpsd_e2e_test.cpp
                    PROGRAMS ombrel-sim TIMEOUT 90)
target_compile_definitions(e2e_sirf_gpsd PRIVATE OMBREL_GPSD_PATH="${OMBREL_GPSD}")

ombrel_add_e2e_test(NAME e2e_sirf_replay
                    SOURCES ${CMAKE_CURRENT_LIST_DIR}/sirf_replay_e2e_test.cpp
                    LIBS ombrel_test_data PROGRAMS ombrel-decode TIMEOUT 90)
# ombrel-decode --sirf against gpsdecode on the same capture; prints the ratio.
add_test(NAME bench_sirf_decode_vs_gpsdecode
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/sirf_decode_ratio.sh $<TARGET_FILE:ombrel-decode>
                 ${CMAKE_SOURCE_DIR}/tests/data/gpsd/sirf2.log)
set_tests_properties(bench_sirf_decode_vs_gpsdecode PROPERTIES LABELS bench TIMEOUT 300)
