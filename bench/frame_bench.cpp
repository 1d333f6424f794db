// The frame benchmark: the program's own Scene and DrawFrame against a plain reference doing the
// same GL work, each through a context of its own on one 800 x 600 window, for every kind of
// frame a user can ask for (no key, H in either language, T, P, L), with an empty clear-and-swap
// loop, the other ways of copying the picture into a texture and the reference without its
// statistics rows, interleaved in one run at every texture edge from 1 to 512; then the
// start-up and the F1 rebuild of program and reference, and the heap allocations per frame.
//   frame_bench [--quick] [--seconds N] [--rounds N] [--frames N] [--csv FILE]
//   frame_bench --compare A.csv B.csv   two runs' figures compared, and compare.html beside B
//   frame_bench --help                  the usage (bench/run/run_options.cpp)
// Four more options are for tests: --test-display-wait swaps as a driver that waits for a 60 Hz
// display does, --test-break-way NAME makes the way of copying NAME fail as on a card,
// --test-break-way-late NAME makes it fail only after its first frame at edge 512, and
// --test-fail-child makes the first start-up run fail.
// Run it from the folder that holds data/. The figures go to FILE (frame_bench.csv beside the
// executable by default, frame_bench-quick.csv for --quick) and the report page beside it, the
// tables to standard output; where either file exists, both go under the next free name beside
// them, so that no run writes over another's. Exits 2 on an option it cannot take or files that
// could not be written, before anything is drawn; 0 for --help, and once the run's figures are
// safe in files, whatever their names; otherwise nonzero only when something failed to run (a
// start-up or rebuild child that failed still leaves the rounds' figures printed and saved,
// with exit code 1). The speeds themselves never fail it.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/display_window.h"
#include "bench/compare/compare.h"
#include "bench/figures/figures.h"
#include "bench/figures/round_input_text.h"
#include "bench/measure/copy_ways.h"
#include "bench/measure/swap_interval.h"
#include "bench/report/bench_csv_writer.h"
#include "bench/report/bench_tables.h"
#include "bench/report/html_report.h"
#include "bench/report/output_files.h"
#include "bench/run/child_runs.h"
#include "bench/run/program_frames.h"
#include "bench/run/run_options.h"
#include "bench/run/run_rounds.h"
#include "bench/support/allocation_counter.h"
#include "bench/support/bench_console.h"
#include "bench/support/machine_description.h"
#include "common/platform.h"

namespace {

// Asks the current context not to wait for the display, and keeps what it read back as the
// given side's (0 the program, 1 the reference).
void AskNoDisplayWait(DisplayWait* into, int side) {
    const SwapIntervalResult result = TurnOffDisplayWait();
    into->extension[side] = result.extension;
    into->interval[side] = result.interval;
}

bool DataPresent() {
    for (const char* path : {"data/earth.bmp", "data/font.bmp"}) {
        FILE* file = fopen(path, "rb");
        if (file == nullptr) {
            return false;
        }
        fclose(file);
    }
    return true;
}

// Reads the options; false, after the line that says why or the usage, when the run ends here
// with *code.
bool ReadOptions(int argc, char** argv, RunOptions* options, int* code) {
    std::vector<std::string> wayNames;
    for (const CopyWayName& way : copyWayNames) {
        wayNames.push_back(way.name);
    }
    std::string why;
    switch (
        ReadRunOptions(std::vector<std::string>(argv + 1, argv + argc), wayNames, options, &why)) {
    case OptionsVerdict::Help:
        printf("%s", UsageText().c_str());
        *code = 0;
        return false;
    case OptionsVerdict::Wrong:
        // One line, however long, so that it reads as one in a log.
        fprintf(stderr, "%s\n", why.c_str());
        *code = 2;
        return false;
    case OptionsVerdict::Run:
        break;
    }
    if (options->testDisplayWait) {
        benchSwap = SwapAndWaitForDisplay;
    }
    for (int w = 0; w < copyWayCount; ++w) {
        brokenCopyWay = options->testBrokenWay == copyWayNames[w].name ? w : brokenCopyWay;
    }
    brokenCopyWayLate = options->testBrokenWayLate;
    failNextChild = options->testFailChild;
    // A quick run's files never replace a full run's.
    if (options->csv.empty()) {
        const std::string exe = ExecutablePath();
        options->csv = exe.substr(0, exe.find_last_of("\\/") + 1) +
                       (options->quick ? "frame_bench-quick.csv" : "frame_bench.csv");
    }
    return true;
}

// Started by a double click, the console closes with the process: keep the table readable.
void HoldOwnConsole() {
    if (OwnsItsConsole()) {
        printf("press Enter to close\n");
        getchar();
    }
}

// Refuses, with the reason, a run whose files could not be written. True when the run may go
// on.
bool FilesWritable(const std::string& csv) {
    for (const std::string& path : {csv, ReportPagePath(csv)}) {
        const std::string why = WhyCannotWrite(path);
        if (!why.empty()) {
            PrintWrapped(stderr, "frame_bench: cannot write " + path + ": " + why +
                                     ". Nothing was measured. Name a file in a folder that "
                                     "exists with --csv FILE.");
            return false;
        }
    }
    return true;
}

// The names of csv and its page, or the first of the next free names beside them where either
// is there already; says so when they move.
std::string NamesFree(const std::string& csv) {
    const std::string free = FreeRunName(csv);
    if (free != csv) {
        const std::string page = ReportPagePath(csv);
        const bool both = Exists(csv) && Exists(page);
        const std::string there = both          ? csv + " and " + page + " are"
                                  : Exists(csv) ? csv + " is"
                                                : page + " is";
        PrintWrapped(stdout, "frame_bench: " + there +
                                 " there already, and a run never writes over a file: this "
                                 "run's go to " +
                                 free + " and " + ReportPagePath(free) + ".");
    }
    return free;
}

// Writes the CSV and the page beside it, each under the next free name where its own cannot be
// written or is there already, and names them last; 0 once both are written.
int SaveResults(const Results& results, const std::string& csvPath,
                const MachineDescription& machine) {
    const std::string csv = WriteNew(NamesFree(csvPath), true,
                                     [&](FILE* out) { return WriteCsv(results, machine, out); });
    if (csv.empty()) {
        printf("frame_bench: the figures follow here instead, to be copied from this console:\n");
        WriteCsv(results, machine, stdout);
        return 1;
    }
    PrintWrapped(stdout, "figures written to " + csv);
    std::string html;
    if (!ReportPageHtml(csv, csv, machine, &html)) {
        return 1;
    }
    const std::string page = WriteNew(ReportPagePath(csv), false, [&](FILE* out) {
        return fwrite(html.data(), 1, html.size(), out) == html.size();
    });
    if (page.empty()) {
        return 1;
    }
    printf("The report with plots and tables, to open in a browser (double-click it):\n");
    printf("  %s\n", page.c_str());
    return 0;
}

// The data and the files: false, after the line that says why, when the run ends here with
// *code; the CSV's name moves to the next free one where it is taken.
bool FilesReady(RunOptions* options, int* code) {
    if (!DataPresent()) {
        fprintf(stderr, "frame_bench: data/earth.bmp and data/font.bmp not found; run it from the "
                        "folder that holds data/\n");
        *code = 1;
        return false;
    }
    options->csv = NamesFree(options->csv);
    if (!FilesWritable(options->csv)) {
        *code = 2;
        return false;
    }
    return true;
}

// The program's settings and where its window goes; false when the screen is too small for it,
// which only --quick goes on from.
bool WindowPlanned(Bench* bench) {
    UseProgramSettings();
    bench->window = PlanWindow(DisplaySettings.width, DisplaySettings.height);
    if (!bench->window.fits) {
        PrintTooSmall(bench->options.quick ? stdout : stderr, bench->window, DisplaySettings.width,
                      DisplaySettings.height);
        if (!bench->options.quick) {
            return false;
        }
        PrintWrapped(stdout, "--quick goes on with the window partly off the screen: its "
                             "figures mean nothing anyway.");
    }
    return true;
}

// The program's window and the reference's context in it, neither waiting for the display, and
// the machine described between them; false, after the line that says why, when either fails.
bool WindowsOpen(Bench* bench, MachineDescription* machine) {
    const uint64_t cCallsBefore = CAllocationCount();
    if (!OpenProgram()) {
        fprintf(stderr, "frame_bench: the program's window did not open\n");
        return false;
    }
    bench->results.openingCCalls = CAllocationCount() - cCallsBefore;
    AskNoDisplayWait(&bench->results.displayWait, 0);
    MoveProgramWindow(bench->window);
    if (!PlaceConsole(bench->window)) {
        SayConsoleWillBeCovered();
    }
    *machine = DescribeMachine();
    PrintMachine(*machine);
    // The reference draws into the same window through a context of its own, so that the
    // window's place on the screen and the compositor are the same for both.
    if (!OpenReferenceIn(&bench->plain, DisplayWindow.window)) {
        fprintf(stderr, "frame_bench: the reference's context did not open in the window\n");
        CloseProgram();
        return false;
    }
    AskNoDisplayWait(&bench->results.displayWait, 1);
    bench->results.displayWait.refreshHz = DisplayRefreshHz();
    PrintDisplayWait(bench->results.displayWait);
    return true;
}

// The ways this card lacks or fails, what is measured, and the progress lines started.
void RoundsPrepared(Bench* bench) {
    for (int w = 0; w < copyWayCount; ++w) {
        bench->results.missing[w] = CopyWayMissing(static_cast<CopyWay>(w));
    }
    bench->results.cardClockMissing = CardClockMissing();
    bench->CheckWays();
    PrintWhatIsMeasured(bench->results, bench->options.frames, bench->options.quick);
    bench->results.blockFrames = bench->options.frames;
    bench->progress.Start(bench->options.limits, bench->options.frames, edgeCount,
                          !bench->options.quick, DisplayWindow.window);
}

void WindowsClosed(Bench* bench) {
    UseReference(bench->plain);
    CloseReference(&bench->plain);
    CloseProgram();
}

// The rebuilds, then the start-ups; false, after the line that says which, when a child failed.
// A child that fails costs its own figures only: the rounds' are still printed and saved.
bool ChildrenMeasured(Bench* bench) {
    bench->progress.ChildrenStart(2 * bench->options.rebuilds, 2 * bench->options.startups);
    bool childrenRan = true;
    if (!MeasureInChildren("rebuild", bench->options.rebuilds, &bench->results.rebuilds)) {
        fprintf(stderr, "frame_bench: a rebuild run failed\n");
        childrenRan = false;
    }
    if (!MeasureInChildren("startup", bench->options.startups, &bench->results.startUps)) {
        fprintf(stderr, "frame_bench: a start-up run failed\n");
        childrenRan = false;
    }
    return childrenRan;
}

// The run's frames as text for --test-frames-file, never over a file, the run's own CSV among
// them: a name taken sends it to the next. 0 once written, or when none was asked for.
int FramesSaved(const Bench& bench) {
    if (bench.options.testFramesFile.empty()) {
        return 0;
    }
    const std::string text = RoundInputText(InputOf(bench.results));
    const std::string written = WriteNew(bench.options.testFramesFile, false, [&](FILE* out) {
        return fwrite(text.data(), 1, text.size(), out) == text.size();
    });
    return written.empty() ? 1 : 0;
}

int Run(int argc, char** argv) {
    static Bench bench;
    int code = 0;
    if (!ReadOptions(argc, argv, &bench.options, &code) || !FilesReady(&bench.options, &code)) {
        return code;
    }
    MachineDescription machine;
    if (!WindowPlanned(&bench) || !WindowsOpen(&bench, &machine)) {
        return 1;
    }
    RoundsPrepared(&bench);
    bench.MeasureFrames();
    WindowsClosed(&bench);
    if (bench.stopped) {
        fprintf(stderr, "frame_bench: the window was closed during the run\n");
        return 1;
    }
    const bool childrenRan = ChildrenMeasured(&bench);
    PrintTables(bench.results);
    const int saved = SaveResults(bench.results, bench.options.csv, machine);
    const int framesSaved = FramesSaved(bench);
    return childrenRan ? std::max(saved, framesSaved) : std::max({saved, framesSaved, 1});
}

// Compares two runs' CSVs: the table on standard output and compare.html beside the second,
// under the next free name (compare-1.html, ...) when one is there or cannot be written, never
// over an earlier page; its full path ends the output. Refuses with one line and exit
// code 2, writing nothing, when the files cannot be compared or no page can be written there.
int Compare(const char* pathA, const char* pathB) {
    for (const char* path : {pathA, pathB}) {
        const std::string why = WhyCannotRead(path);
        if (!why.empty()) {
            fprintf(stderr, "frame_bench: cannot compare: %s: %s\n", path, why.c_str());
            return 2;
        }
    }
    Comparison comparison;
    std::string why;
    if (!CompareRuns(pathA, pathB, &comparison, &why)) {
        fprintf(stderr, "frame_bench: cannot compare: %s\n", why.c_str());
        return 2;
    }
    std::string pagePath = NameBeside(pathB, "compare.html");
    for (int n = 1; n <= 1000 && Exists(pagePath); ++n) {
        pagePath = NameBeside(pathB, "compare-" + std::to_string(n) + ".html");
    }
    why = WhyCannotWrite(pagePath);
    if (!why.empty()) {
        fprintf(stderr, "frame_bench: cannot write %s: %s\n", pagePath.c_str(), why.c_str());
        return 2;
    }
    const std::string page = ComparisonPage(comparison);
    printf("%s", ComparisonText(comparison).c_str());
    const std::string written = WriteNew(pagePath, false, [&](FILE* out) {
        return fwrite(page.data(), 1, page.size(), out) == page.size();
    });
    if (written.empty()) {
        return 1;
    }
    char full[MAX_PATH * 4];
    const DWORD length = GetFullPathNameA(written.c_str(), sizeof full, full, nullptr);
    const std::string shown = length > 0 && length < sizeof full ? full : written;
    printf("Every figure of both runs, to open in a browser:\n  %s\n", shown.c_str());
    return 0;
}

// frame_bench --compare A.csv B.csv: the options read, then the two runs compared.
int CompareAsked(int argc, char** argv) {
    std::string pathA;
    std::string pathB;
    std::string why;
    switch (
        ReadCompareOptions(std::vector<std::string>(argv + 2, argv + argc), &pathA, &pathB, &why)) {
    case OptionsVerdict::Help:
        printf("%s", UsageText().c_str());
        return 0;
    case OptionsVerdict::Wrong:
        fprintf(stderr, "%s\n", why.c_str());
        return 2;
    case OptionsVerdict::Run:
        break;
    }
    return Compare(pathA.c_str(), pathB.c_str());
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 6 && strcmp(argv[1], "--child") == 0) {
        return ChildRun(argv[2], argv[3], argv[4], argv[5]);
    }
    if (argc >= 2 && strcmp(argv[1], "--compare") == 0) {
        return CompareAsked(argc, argv);
    }
    const int code = Run(argc, argv);
    RestoreConsole();
    BringConsoleToFront();
    HoldOwnConsole();
    return code;
}
