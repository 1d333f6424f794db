# Sources of the demo scene: portable ones (no Windows header) and Windows ones.
list(APPEND VELLICOR_PORTABLE_SOURCES
  scene/frame_statistics.cpp
  scene/number_text.cpp
  scene/scene_motion.cpp
  scene/sphere_mesh.cpp
)
list(APPEND VELLICOR_WINDOWS_SOURCES
  scene/frame.cpp
  scene/interval_timer.cpp
  scene/overlay.cpp
  scene/scene.cpp
  scene/sphere.cpp
)
