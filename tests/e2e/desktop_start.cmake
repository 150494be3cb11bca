# ombrel started as the desktop and a service manager start it: --open hands the page to
# the browser opener, --service reports to systemd's notification socket.
ombrel_add_e2e_test(NAME e2e_desktop_start
                    SOURCES ${CMAKE_CURRENT_LIST_DIR}/DesktopStart_e2e_test.cpp
                    PROGRAMS ombrel ombrel-sim TIMEOUT 120)
