# The program's CBoardReceiver against `ombrel-sim board` (and `ombrel-sim caster`,
# RTKLIB's str2str) over a pseudo-terminal.
ombrel_add_e2e_test(NAME e2e_board_simulator
                    SOURCES ${CMAKE_CURRENT_LIST_DIR}/BoardSimulator_e2e_test.cpp
                    LIBS receiver ombrel_test_data PROGRAMS ombrel-sim TIMEOUT 90)
