# A plain NMEA 0183 receiver end to end: a recorded real receiver played into a
# pseudo-terminal, ombrel opening it, its fix on the position page, the relay to gpsd.
find_program(OMBREL_GPSD_NMEA gpsd PATHS /usr/sbin /usr/local/sbin)
if(NOT OMBREL_GPSD_NMEA)
  set(OMBREL_GPSD_NMEA /usr/sbin/gpsd)  # the test says it is missing
endif()
find_package(PkgConfig REQUIRED)
pkg_check_modules(OMBREL_NMEA_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
ombrel_add_e2e_test(NAME e2e_nmea_receiver
                    SOURCES ${CMAKE_CURRENT_LIST_DIR}/NmeaReceiver_e2e_test.cpp
                    LIBS nmea resources ombrel_test_data PkgConfig::OMBREL_NMEA_HTTPLIB PROGRAMS ombrel ombrel-sim TIMEOUT 120)
target_compile_definitions(e2e_nmea_receiver PRIVATE OMBREL_GPSD_PATH="${OMBREL_GPSD_NMEA}")
