# The program's correction link from this computer with real peers around it: gpsd
# reading the relay and the TCP feed while corrections flow, and the TLS link against a
# caster behind a test certificate authority.
find_program(OMBREL_GPSD_FOR_CORRECTIONS gpsd PATHS /usr/sbin /usr/local/sbin)
if(NOT OMBREL_GPSD_FOR_CORRECTIONS)
  set(OMBREL_GPSD_FOR_CORRECTIONS /usr/sbin/gpsd)  # the test says it is missing
endif()
ombrel_add_e2e_test(NAME e2e_corrections_gpsd
                    SOURCES ${CMAKE_CURRENT_LIST_DIR}/CorrectionsGpsd_e2e_test.cpp
                    LIBS ombrel_test_data PROGRAMS ombrel ombrel-sim TIMEOUT 90)
target_compile_definitions(e2e_corrections_gpsd PRIVATE OMBREL_GPSD_PATH="${OMBREL_GPSD_FOR_CORRECTIONS}")
find_package(PkgConfig REQUIRED)
pkg_check_modules(OMBREL_E2E_GNUTLS REQUIRED IMPORTED_TARGET gnutls)
# GnuTLS for the test authority and the TLS front of corrections/TlsTestFront.h.
ombrel_add_e2e_test(NAME e2e_corrections_tls
                    SOURCES ${CMAKE_CURRENT_LIST_DIR}/CorrectionsTls_e2e_test.cpp
                    LIBS corrections ombrel_test_data PkgConfig::OMBREL_E2E_GNUTLS PROGRAMS ombrel ombrel-sim TIMEOUT 90)
# RTKLIB's str2str as the caster (with a login) and as the TCP server of the link.
ombrel_add_e2e_test(NAME e2e_corrections_str2str
                    SOURCES ${CMAKE_CURRENT_LIST_DIR}/CorrectionsStr2str_e2e_test.cpp
                    LIBS ombrel_test_data PROGRAMS ombrel ombrel-sim TIMEOUT 90)
