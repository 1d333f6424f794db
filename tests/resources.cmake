# Tests of the resources.
if(WIN32)
  vellicor_win_test(resources_win_tests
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

  # The decoder under libFuzzer, built with its own coverage instrumentation. The test runs the
  # seed corpus, then a fixed number of mutated inputs from a fixed seed; new inputs go to a
  # scratch folder, never into the committed corpus.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND VELLICOR_SANITIZE)
    add_executable(bmp_fuzzer fuzz/bmp_fuzzer.cpp ${CMAKE_SOURCE_DIR}/resources/bmp_decoder.cpp
    ${CMAKE_SOURCE_DIR}/resources/bmp_row_conversion.cpp)
    target_include_directories(bmp_fuzzer PRIVATE ${CMAKE_SOURCE_DIR})
    target_compile_options(bmp_fuzzer PRIVATE -fsanitize=fuzzer)
    target_link_options(bmp_fuzzer PRIVATE -fsanitize=fuzzer)
    set(scratch ${CMAKE_CURRENT_BINARY_DIR}/bmp_fuzzer_new)
    add_test(NAME bmp_fuzzer.corpus_and_runs
      COMMAND sh -c "rm -rf \"$1\" && mkdir \"$1\" && exec \"$0\" -seed=1 -runs=200000 -max_len=2048 \"$1\" \"$2\""
              $<TARGET_FILE:bmp_fuzzer> ${scratch} ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/bmp_corpus)
  endif()
endif()
