# The RTCM 3 framer and decoders of corrections/ against gpsd's gpsdecode.
ombrel_add_e2e_test(NAME e2e_rtcm3_gpsdecode
                    SOURCES ${CMAKE_CURRENT_LIST_DIR}/rtcm3_gpsdecode_e2e_test.cpp
                    LIBS corrections TIMEOUT 60)
