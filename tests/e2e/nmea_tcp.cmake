# NMEA over TCP end to end: ombrel on the simulated board serves --nmea-tcp, and the real
# gpsd reads it as tcp://127.0.0.1:PORT beside a plain TCP client.
find_program(OMBREL_GPSD_FOR_TCP gpsd PATHS /usr/sbin /usr/local/sbin)
if(NOT OMBREL_GPSD_FOR_TCP)
  set(OMBREL_GPSD_FOR_TCP /usr/sbin/gpsd)  # the test says it is missing
endif()
ombrel_add_e2e_test(NAME e2e_nmea_tcp
                    SOURCES ${CMAKE_CURRENT_LIST_DIR}/NmeaTcp_e2e_test.cpp
                    PROGRAMS ombrel ombrel-sim TIMEOUT 120)
target_compile_definitions(e2e_nmea_tcp PRIVATE OMBREL_GPSD_PATH="${OMBREL_GPSD_FOR_TCP}")
