# Tests of the benchmarks' own code, where a wrong figure would pass unseen; the frame benchmark
# itself is run by frame_bench.smoke (bench/CMakeLists.txt).
if(WIN32)
  # Every way of copying the frame into a texture gives the texels glCopyTexImage2D gives, a way
  # made to fail is caught, and the card's clock times every copy.
  vellicor_win_test(copy_ways_win_tests
    win/copy_ways_test.cpp
    ${CMAKE_SOURCE_DIR}/bench/measure/plain_reference.cpp
    ${CMAKE_SOURCE_DIR}/bench/measure/copy_ways.cpp
    ${CMAKE_SOURCE_DIR}/bench/measure/gl_offers.cpp
    ${CMAKE_SOURCE_DIR}/bench/measure/swap_interval.cpp
    ${CMAKE_SOURCE_DIR}/bench/measure/card_clock.cpp
    ${CMAKE_SOURCE_DIR}/bench/measure/way_checks.cpp
  )
  # The program and the reference in one window, each through its own context: the same pixels.
  vellicor_win_test(one_window_win_tests
    win/one_window_test.cpp
    ${CMAKE_SOURCE_DIR}/bench/measure/plain_reference.cpp
    ${CMAKE_SOURCE_DIR}/bench/measure/copy_ways.cpp
    ${CMAKE_SOURCE_DIR}/bench/measure/gl_offers.cpp
    ${CMAKE_SOURCE_DIR}/bench/measure/swap_interval.cpp
    ${CMAKE_SOURCE_DIR}/bench/measure/card_clock.cpp
  )
else()
  # The report page's escaping, CSV reading and plots, natively.
  vellicor_host_test(bench_report_host_tests host/bench_report_test.cpp
    ${CMAKE_SOURCE_DIR}/bench/report/svg_plot.cpp
    ${CMAKE_SOURCE_DIR}/bench/report/bench_csv.cpp
    ${CMAKE_SOURCE_DIR}/bench/report/html_report.cpp
    ${CMAKE_SOURCE_DIR}/bench/common/software_renderer.cpp
    ${CMAKE_SOURCE_DIR}/bench/measure/display_wait.cpp)
  # The words for the display wait and the cap found in the figures, natively.
  vellicor_host_test(display_wait_host_tests host/display_wait_test.cpp
    ${CMAKE_SOURCE_DIR}/bench/measure/display_wait.cpp)
endif()
