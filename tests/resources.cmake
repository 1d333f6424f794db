# Tests of the resources.
if(WIN32)
  vellicor_win_test(resources_win_tests IN_TURNS
    win/bitmap_font_test.cpp
    win/bmp_reader_test.cpp
    win/data_files_test.cpp
    win/texture_loader_test.cpp
  )
else()
  vellicor_host_test(resources_host_tests
    host/bmp_decoder_test.cpp
    host/bmp_file_test.cpp
    host/bmp_row_conversion_test.cpp
    host/data_files_test.cpp
  )
  add_test(NAME bmpcheck.cli
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/host/bmp_check_test.sh $<TARGET_FILE:bmpcheck>
            ${CMAKE_CURRENT_SOURCE_DIR}/fixtures ${CMAKE_SOURCE_DIR}/data)

  # The decoder in memory, and the file reader's band-by-band path with bands of a few bytes.
  set(bmp_corpora ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/bmp_corpus
                  ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/bmp_refused)
  vellicor_fuzzer(bmp_fuzzer 200000 2048
    SOURCES fuzz/bmp_fuzzer.cpp ${CMAKE_SOURCE_DIR}/resources/bmp_decoder.cpp
            ${CMAKE_SOURCE_DIR}/resources/bmp_row_conversion.cpp
    CORPORA ${bmp_corpora})
  vellicor_fuzzer(bmp_band_fuzzer 20000 2048
    SOURCES fuzz/bmp_band_fuzzer.cpp ${CMAKE_SOURCE_DIR}/resources/bmp_decoder.cpp
            ${CMAKE_SOURCE_DIR}/resources/bmp_row_conversion.cpp
            ${CMAKE_SOURCE_DIR}/resources/bmp_file.cpp
    CORPORA ${bmp_corpora})
endif()
