# `ombrel-sim nmea`, the plain NMEA 0183 receiver, read by gpsd (an independent decoder
# of its sentences) and fed RTCM 3 through its port.
find_program(OMBREL_GPSD gpsd PATHS /usr/sbin /usr/local/sbin)
if(NOT OMBREL_GPSD)
  set(OMBREL_GPSD /usr/sbin/gpsd)  # the test says it is missing
endif()

ombrel_add_e2e_test(NAME e2e_nmea_simulator
                    SOURCES ${CMAKE_CURRENT_LIST_DIR}/nmea_simulator_e2e_test.cpp
                    LIBS ombrel_sim_common PROGRAMS ombrel-sim TIMEOUT 120)
target_compile_definitions(e2e_nmea_simulator PRIVATE OMBREL_GPSD_PATH="${OMBREL_GPSD}")
