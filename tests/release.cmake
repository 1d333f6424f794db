# Tests of the release: the exes' manifest, version information, icon and imports, and the zip
# a user unpacks.
if(WIN32)
  vellicor_win_test(release_win_tests win/exe_resources_test.cpp)
  target_compile_definitions(release_win_tests PRIVATE VELLICOR_EXE="$<TARGET_FILE:vellicor>"
                             FRAME_BENCH_EXE="$<TARGET_FILE:frame_bench>")
  target_link_libraries(release_win_tests PRIVATE version)
  add_dependencies(release_win_tests vellicor frame_bench)

  # Neither exe may import a function that Windows 7 lacks.
  add_test(NAME release.windows7_imports
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/imports.sh
            ${CMAKE_CURRENT_SOURCE_DIR}/windows7_imports.txt
            $<TARGET_FILE:vellicor> $<TARGET_FILE:frame_bench>)

  vellicor_session_test(NAME e2e.dist
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/dist.sh ${CMAKE_BINARY_DIR} ${VELLICOR_DIST_ZIP}
            ${PROJECT_VERSION} $<TARGET_EXISTS:frame_bench>)
endif()
