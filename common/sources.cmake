# Sources of the ground floor that every other folder stands on; the message boxes are Windows
# ones.
list(APPEND VELLICOR_WINDOWS_SOURCES
  common/message_box.cpp
)
