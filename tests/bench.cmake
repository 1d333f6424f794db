# Tests of the benchmarks' own code, where a wrong figure would pass unseen; the frame benchmark
# itself is run by the frame_bench.* tests (bench/CMakeLists.txt).
if(WIN32)
  # Every way of copying the frame into a texture gives the texels glCopyTexImage2D gives, a way
  # made to fail is caught, and the card's clock times every copy.
  # The plain reference and what it draws and copies with.
  set(reference_sources
    ${CMAKE_SOURCE_DIR}/bench/measure/plain_reference.cpp
    ${CMAKE_SOURCE_DIR}/bench/measure/copy_ways.cpp
    ${CMAKE_SOURCE_DIR}/bench/measure/gl_offers.cpp
    ${CMAKE_SOURCE_DIR}/bench/measure/swap_interval.cpp
    ${CMAKE_SOURCE_DIR}/bench/measure/card_clock.cpp
  )
  vellicor_win_test(copy_ways_win_tests ALONE
    win/copy_ways_test.cpp
    ${reference_sources}
    ${CMAKE_SOURCE_DIR}/bench/measure/way_checks.cpp
  )
  # What the console, the CSV and the page say on a card, from seams: a display wait forced on,
  # the card clock's units, and a way 20% faster.
  set(report_dir ${CMAKE_SOURCE_DIR}/bench/report)
  vellicor_win_test(bench_answers_win_tests
    win/bench_answers_test.cpp
    ${report_dir}/bench_tables.cpp ${report_dir}/bench_csv_writer.cpp ${report_dir}/html_report.cpp
    ${report_dir}/html_tables.cpp
    ${report_dir}/svg_plot.cpp ${report_dir}/output_files.cpp
    ${CMAKE_SOURCE_DIR}/bench/figures/figures.cpp ${CMAKE_SOURCE_DIR}/bench/figures/round_figures.cpp
    ${CMAKE_SOURCE_DIR}/bench/figures/intervals.cpp ${CMAKE_SOURCE_DIR}/bench/figures/answers.cpp
    ${CMAKE_SOURCE_DIR}/bench/stop/stop_rule.cpp ${CMAKE_SOURCE_DIR}/bench/csv/bench_csv.cpp
    ${CMAKE_SOURCE_DIR}/bench/compare/compare.cpp
    ${CMAKE_SOURCE_DIR}/bench/compare/compare_text.cpp
    ${CMAKE_SOURCE_DIR}/bench/measure/results.cpp
    ${CMAKE_SOURCE_DIR}/bench/measure/frame_variants.cpp
    ${CMAKE_SOURCE_DIR}/bench/measure/display_wait.cpp
    ${CMAKE_SOURCE_DIR}/bench/measure/card_clock.cpp
    ${CMAKE_SOURCE_DIR}/bench/measure/swap_interval.cpp
    ${CMAKE_SOURCE_DIR}/bench/measure/gl_offers.cpp
    ${CMAKE_SOURCE_DIR}/bench/support/allocation_counter.cpp
    ${CMAKE_SOURCE_DIR}/bench/support/bench_console.cpp
    ${CMAKE_SOURCE_DIR}/bench/support/software_renderer.cpp
  )
  # The program and the reference in one window, each through its own context: the same pixels.
  vellicor_win_test(one_window_win_tests IN_TURNS win/one_window_test.cpp ${reference_sources})
else()
  # The intervals and verdicts of every figure, on generated rounds of known median.
  vellicor_host_test(bench_intervals_host_tests host/intervals_test.cpp
    ${CMAKE_SOURCE_DIR}/bench/figures/intervals.cpp)
  # When the rounds end, on figures of known interval.
  vellicor_host_test(bench_stop_host_tests host/stop_rule_test.cpp
    ${CMAKE_SOURCE_DIR}/bench/stop/stop_rule.cpp ${CMAKE_SOURCE_DIR}/bench/stop/rounds_left.cpp
    ${CMAKE_SOURCE_DIR}/bench/figures/intervals.cpp
    ${CMAKE_SOURCE_DIR}/bench/figures/round_figures.cpp ${CMAKE_SOURCE_DIR}/bench/csv/bench_csv.cpp)
  # The CSV written and read back, every figure from its rounds, and two runs compared.
  vellicor_host_test(bench_csv_host_tests host/bench_csv_test.cpp host/compare_test.cpp
    ${CMAKE_SOURCE_DIR}/bench/csv/bench_csv.cpp ${CMAKE_SOURCE_DIR}/bench/figures/round_figures.cpp
    ${CMAKE_SOURCE_DIR}/bench/figures/intervals.cpp ${CMAKE_SOURCE_DIR}/bench/compare/compare.cpp
    ${CMAKE_SOURCE_DIR}/bench/compare/compare_text.cpp
    ${CMAKE_SOURCE_DIR}/bench/compare/compare_page.cpp
    ${CMAKE_SOURCE_DIR}/bench/figures/answers.cpp ${CMAKE_SOURCE_DIR}/bench/report/svg_plot.cpp
    ${CMAKE_SOURCE_DIR}/bench/stop/stop_rule.cpp)
  # The figures over every edge and the worst edge, on modelled runs.
  vellicor_host_test(bench_pooled_host_tests host/pooled_figures_test.cpp
    ${CMAKE_SOURCE_DIR}/bench/figures/round_figures.cpp ${CMAKE_SOURCE_DIR}/bench/figures/intervals.cpp
    ${CMAKE_SOURCE_DIR}/bench/csv/bench_csv.cpp ${CMAKE_SOURCE_DIR}/bench/figures/answers.cpp)
  # A CSV someone sent, cut short or edited by hand.
  vellicor_fuzzer(bench_csv_fuzzer 30000 4096
    SOURCES fuzz/bench_csv_fuzzer.cpp ${CMAKE_SOURCE_DIR}/bench/csv/bench_csv.cpp
            ${CMAKE_SOURCE_DIR}/bench/figures/round_figures.cpp
            ${CMAKE_SOURCE_DIR}/bench/figures/intervals.cpp
    CORPORA ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/bench_csv_corpus)
  # The report page's escaping, CSV reading and plots, natively, and the answers on made-up runs
  # whose answer is known: in the figures, the CSV, the page and a comparison.
  vellicor_host_test(bench_report_host_tests host/bench_report_test.cpp host/bench_answers_test.cpp
    ${CMAKE_SOURCE_DIR}/bench/compare/compare.cpp
    ${CMAKE_SOURCE_DIR}/bench/compare/compare_text.cpp
    ${CMAKE_SOURCE_DIR}/bench/report/svg_plot.cpp
    ${CMAKE_SOURCE_DIR}/bench/csv/bench_csv.cpp
    ${CMAKE_SOURCE_DIR}/bench/report/html_report.cpp ${CMAKE_SOURCE_DIR}/bench/report/html_tables.cpp
    ${CMAKE_SOURCE_DIR}/bench/support/software_renderer.cpp
    ${CMAKE_SOURCE_DIR}/bench/measure/display_wait.cpp
    ${CMAKE_SOURCE_DIR}/bench/figures/round_figures.cpp
    ${CMAKE_SOURCE_DIR}/bench/figures/intervals.cpp
    ${CMAKE_SOURCE_DIR}/bench/figures/answers.cpp
    ${CMAKE_SOURCE_DIR}/bench/stop/stop_rule.cpp)
  # The block figures on blocks of known answer, a run's frames as text and read back, and the
  # block_figures tool on a modelled run of known per-round spread.
  vellicor_host_test(bench_block_figures_host_tests host/block_figures_test.cpp
    ${CMAKE_SOURCE_DIR}/bench/figures/round_input_text.cpp
    ${CMAKE_SOURCE_DIR}/bench/figures/round_figures.cpp ${CMAKE_SOURCE_DIR}/bench/figures/intervals.cpp
    ${CMAKE_SOURCE_DIR}/bench/csv/bench_csv.cpp)
  target_compile_definitions(bench_block_figures_host_tests PRIVATE
    BLOCK_FIGURES_EXE="$<TARGET_FILE:block_figures>")
  add_dependencies(bench_block_figures_host_tests block_figures)
  # Every option's value checked, the usage, and the time the rounds have left.
  vellicor_host_test(bench_options_host_tests host/run_options_test.cpp
    ${CMAKE_SOURCE_DIR}/bench/run/run_options.cpp ${CMAKE_SOURCE_DIR}/bench/stop/rounds_left.cpp
    ${CMAKE_SOURCE_DIR}/bench/stop/stop_rule.cpp ${CMAKE_SOURCE_DIR}/bench/figures/intervals.cpp)
  # The words for the display wait and the cap found in the figures, natively.
  vellicor_host_test(display_wait_host_tests host/display_wait_test.cpp
    ${CMAKE_SOURCE_DIR}/bench/measure/display_wait.cpp)
endif()
