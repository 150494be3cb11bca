# The ombrel program end to end: its simulated receivers, the single-instance lock, the
# end when no receiver answers, and an orderly end on SIGTERM, seen through its HTTP API.
find_package(PkgConfig REQUIRED)
pkg_check_modules(OMBREL_E2E_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
ombrel_add_e2e_test(NAME e2e_ombrel_program
                    SOURCES ${CMAKE_CURRENT_LIST_DIR}/OmbrelProgram_e2e_test.cpp
                    LIBS app PkgConfig::OMBREL_E2E_HTTPLIB
                    PROGRAMS ombrel ombrel-sim TIMEOUT 120)
