# Sources of the resources: portable ones (no Windows header) and Windows ones.
list(APPEND VELLICOR_PORTABLE_SOURCES
  resources/bmp_decoder.cpp
  resources/bmp_file.cpp
  resources/bmp_row_conversion.cpp
)
list(APPEND VELLICOR_WINDOWS_SOURCES
  resources/bitmap_font.cpp
  resources/bmp_reader.cpp
  resources/texture_loader.cpp
)
