# The Today item's host program on files it cannot use.
add_test(NAME e2e_today_print_config_damaged_file
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/today_print_config.sh $<TARGET_FILE:ombrel-today-host>)
set_tests_properties(e2e_today_print_config_damaged_file PROPERTIES LABELS e2e TIMEOUT 60)
set_property(GLOBAL APPEND PROPERTY OMBREL_E2E_TEST_TARGETS ombrel-today-host)
# ombrel-today ends in order on each ending signal and tells its page.
add_test(NAME e2e_today_ending_signals
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/today_signals.sh $<TARGET_FILE:ombrel-today-host>)
set_tests_properties(e2e_today_ending_signals PROPERTIES LABELS e2e TIMEOUT 90)
