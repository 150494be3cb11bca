# `ombrel-sim caster` as a program: the options that shape its streams and its table.
ombrel_add_e2e_test(NAME e2e_caster_options
                    SOURCES ${CMAKE_CURRENT_LIST_DIR}/caster_options_e2e_test.cpp
                    LIBS ombrel_sim_common corrections ombrel_test_data PROGRAMS ombrel-sim TIMEOUT 60)
