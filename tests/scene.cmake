# Tests of the demo scene.
if(WIN32)
  vellicor_win_test(scene_win_tests
    win/scene_fixture.cpp
    win/scene_state_test.cpp
    win/scene_frame_test.cpp
    win/help_panel_test.cpp
    win/interval_timer_test.cpp
    win/sphere_test.cpp
    win/gl_call_recorder.cpp
  )
  # Replaces operator new to count live blocks, so an exe of its own.
  vellicor_win_test(scene_lifetime_win_tests
    win/scene_fixture.cpp
    win/scene_lifetime_test.cpp
    win/allocation_counter.cpp
  )
  vellicor_e2e_test(scene)
  vellicor_e2e_test(resize)
else()
  vellicor_host_test(scene_host_tests
    host/number_text_test.cpp
    host/frame_statistics_test.cpp
    host/interval_timer_test.cpp
    host/sphere_mesh_test.cpp
    host/scene_motion_test.cpp
  )
endif()
