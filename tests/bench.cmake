# Tests of the frame benchmark's portable parts; the benchmark itself is run by
# frame_bench.smoke (bench/CMakeLists.txt).
if(NOT WIN32)
  vellicor_host_test(bench_report_host_tests host/bench_report_test.cpp
    ${CMAKE_SOURCE_DIR}/bench/svg_plot.cpp ${CMAKE_SOURCE_DIR}/bench/bench_csv.cpp
    ${CMAKE_SOURCE_DIR}/bench/html_report.cpp ${CMAKE_SOURCE_DIR}/bench/software_renderer.cpp)
endif()
