# Sources of the application shell: portable ones (no Windows header) and Windows ones.
list(APPEND VELLICOR_PORTABLE_SOURCES
  app/settings.cpp
  app/settings_text.cpp
)
list(APPEND VELLICOR_WINDOWS_SOURCES
  app/display_window.cpp
  app/main_loop.cpp
  app/start_up.cpp
  app/window_procedure.cpp
)
