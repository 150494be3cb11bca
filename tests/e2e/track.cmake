# A track written during a simulated survey: ombrel --track on the simulated board, read
# back by libxml2 while it runs and after the program was killed.
find_package(PkgConfig REQUIRED)
pkg_check_modules(OMBREL_E2E_LIBXML2 REQUIRED IMPORTED_TARGET libxml-2.0)
ombrel_add_e2e_test(NAME e2e_track
                    SOURCES ${CMAKE_CURRENT_LIST_DIR}/Track_e2e_test.cpp
                    LIBS PkgConfig::OMBREL_E2E_LIBXML2
                    PROGRAMS ombrel ombrel-sim TIMEOUT 120)
