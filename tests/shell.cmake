# Tests of the application shell.
if(WIN32)
  vellicor_win_test(shell_win_tests IN_TURNS
    win/display_window_test.cpp
    win/main_loop_test.cpp
    win/window_procedure_test.cpp
    win/message_box_test.cpp
    win/start_up_test.cpp
    ${CMAKE_SOURCE_DIR}/app/vellicor.rc
  )
  vellicor_e2e_test(shell)
  vellicor_e2e_test(failures)
  vellicor_e2e_test(rebuild)
else()
  vellicor_host_test(shell_host_tests host/settings_test.cpp)
  vellicor_fuzzer(settings_fuzzer 50000 512
    SOURCES fuzz/settings_fuzzer.cpp ${CMAKE_SOURCE_DIR}/app/settings.cpp
            ${CMAKE_SOURCE_DIR}/app/settings_text.cpp
    CORPORA ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/settings_corpus)
endif()
