# Tests that run Wine with a screen, keys or windows of their own, each in a session of its own
# (scripts/test_session.sh): its own Xvfb display, openbox, Wine server and a copy of a prepared
# Wine prefix, all stopped by PID when the test ends. Such tests run side by side under ctest -j
# and cannot leave the screen, the focus or Wine's state changed for the next one.

set(VELLICOR_SESSION_SCRIPT ${CMAKE_SOURCE_DIR}/scripts/test_session.sh)
# The prefix that every session copies: the first session of a build makes it (scripts/test.sh
# makes it while it builds).
set(VELLICOR_PREPARED_PREFIX ${CMAKE_BINARY_DIR}/prepared-wineprefix)

# Registers a test whose command runs in a session of its own. It takes add_test's NAME, COMMAND
# and WORKING_DIRECTORY (default: the source folder), SCREEN (default 1024x768), TIMEOUT (default
# 600 s) and PROCESSORS, the cores it keeps busy (default 3: the program draws flat out with
# Mesa's threads beside it), so that ctest -j runs no more of them at once than the cores carry
# and no wait of theirs runs out on a machine they overload themselves. To register a new
# end-to-end test, write the add_test line with this name:
#   vellicor_session_test(NAME frame_bench.mine PROCESSORS 4
#     COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/frame_bench_mine.sh ${CMAKE_BINARY_DIR})
# (PROCESSORS 4 as for the other frame_bench runs) and leave out RUN_SERIAL: the test needs no
# one else's display, and the script needs no change
# (it finds DISPLAY and WINEPREFIX set, as under scripts/test.sh's shared session).
function(vellicor_session_test)
  cmake_parse_arguments(PARSE_ARGV 0 session ""
    "NAME;WORKING_DIRECTORY;SCREEN;TIMEOUT;PROCESSORS" "COMMAND")
  if(NOT session_WORKING_DIRECTORY)
    set(session_WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  endif()
  if(NOT session_SCREEN)
    set(session_SCREEN 1024x768)
  endif()
  if(NOT session_TIMEOUT)
    set(session_TIMEOUT 600)
  endif()
  if(NOT session_PROCESSORS)
    set(session_PROCESSORS 3)
  endif()
  add_test(NAME ${session_NAME}
    COMMAND bash ${VELLICOR_SESSION_SCRIPT} ${VELLICOR_PREPARED_PREFIX} ${session_SCREEN}
            ${session_COMMAND}
    WORKING_DIRECTORY ${session_WORKING_DIRECTORY})
  set_tests_properties(${session_NAME} PROPERTIES TIMEOUT ${session_TIMEOUT}
                                                  PROCESSORS ${session_PROCESSORS})
endfunction()
