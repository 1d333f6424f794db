# Sources of the demo scene: portable ones (no Windows header) and Windows ones.
list(APPEND VELLICOR_PORTABLE_SOURCES
)
list(APPEND VELLICOR_WINDOWS_SOURCES
  scene/scene.cpp
)
