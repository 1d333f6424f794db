# Tests of the demo scene.
if(WIN32)
else()
  vellicor_host_test(scene_host_tests
    host/number_text_test.cpp
    host/frame_statistics_test.cpp
    host/interval_timer_test.cpp
    host/sphere_mesh_test.cpp
    host/scene_motion_test.cpp
  )
endif()
