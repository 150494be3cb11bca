# The computer's correction link against ombrel-sim caster and RTKLIB's str2str, into
# the program's CBoardReceiver on ombrel-sim board.
ombrel_add_e2e_test(NAME e2e_computer_corrections
                    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ComputerCorrections_e2e_test.cpp
                    LIBS corrections receiver ombrel_test_data PROGRAMS ombrel-sim TIMEOUT 120)
