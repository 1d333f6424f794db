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
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "app/display_window.h"
#include "app/settings.h"
#include "app/window_procedure.h"
#include "bench/support/allocation_counter.h"
#include "bench/support/bench_console.h"
#include "bench/support/machine_description.h"
#include "bench/support/window_placement.h"
#include "bench/measure/frame_variants.h"
#include "bench/measure/plain_reference.h"
#include "bench/measure/results.h"
#include "bench/measure/round_plan.h"
#include "bench/measure/swap_interval.h"
#include "bench/measure/way_checks.h"
#include "bench/csv/bench_csv.h"
#include "bench/report/bench_csv_writer.h"
#include "bench/report/bench_tables.h"
#include "bench/report/html_report.h"
#include "bench/compare/compare.h"
#include "bench/figures/figures.h"
#include "bench/report/output_files.h"
#include "bench/figures/round_input_text.h"
#include "bench/run/run_options.h"
#include "bench/report/run_progress.h"
#include "bench/stop/stop_rule.h"
#include "common/platform.h"
#include "scene/scene.h"

namespace {

const char windowTitle[] = "frame_bench";

// The edges at which every way's texels are checked before the run.
constexpr int checkedEdges[] = {64, 256};

// Asks the current context not to wait for the display, and keeps what it read back as the
// given side's (0 the program, 1 the reference).
void AskNoDisplayWait(DisplayWait* into, int side) {
    const SwapIntervalResult result = TurnOffDisplayWait();
    into->extension[side] = result.extension;
    into->interval[side] = result.interval;
}

double NowMs() {
    static const double secondsPerTick = [] {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        return 1.0 / static_cast<double>(frequency.QuadPart);
    }();
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    return static_cast<double>(count.QuadPart) * secondsPerTick * 1000.0;
}

// Handles waiting messages; false once a window was closed.
bool PumpMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            return false;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return true;
}

void UseProgramSettings() {
    DisplaySettings = DisplaySettingsRecord();
    DisplaySettings.width = 800;
    DisplaySettings.height = 600;
    DisplaySettings.colorBits = 32;
    DisplaySettings.fullscreen = false;
    DisplayWindow.instance = GetModuleHandleA(nullptr);
}

bool OpenProgram(const char* title = windowTitle) {
    return OpenDisplayWindow(title, DisplaySettings.width, DisplaySettings.height,
                             DisplaySettings.colorBits, false);
}

void CloseProgram() {
    wglMakeCurrent(DisplayWindow.deviceContext, DisplayWindow.renderingContext);
    delete currentScene;
    currentScene = nullptr;
    CloseDisplayWindow();
}

// Holds or releases the keys of a frame kind in the program: H and T in the key table, the
// language, and the switches that P and L toggle.
void UseProgramKeys(const FrameKeys& keys) {
    constexpr int keyH = 'H', keyT = 'T'; // a letter key's virtual-key code is its capital
    KeyTable[keyH] = keys.help ? 1 : 0;
    KeyTable[keyT] = keys.preview ? 1 : 0;
    DisplaySettings.english = keys.english ? 1 : 0;
    currentScene->wireframeOn = keys.wireframe;
    currentScene->lightingOn = !keys.unlit;
}

// One frame of the program as its main loop draws it; returns the copy's seconds as it measured.
double ProgramFrame(int edge) {
    textureSize = edge;
    currentScene->DrawFrame();
    benchSwap(DisplayWindow.deviceContext);
    return copyTime;
}

struct Bench {
    RunOptions options;
    PlainReference plain;
    Results results;
    WindowPlacement window;
    RunProgress progress;
    bool stopped = false;
    Series warmUpFrames; // where the warm-up's frames go, each block's over the last's

    double Frame(Variant variant, int edge) {
        if (IsProgram(variant)) {
            return ProgramFrame(edge);
        }
        double copySeconds = 0.0;
        if (variant == emptyFrame) {
            DrawEmptyFrame(&plain);
        } else {
            DrawReferenceFrame(&plain, CopyOf(variant), edge, &copySeconds);
        }
        return copySeconds;
    }

    // Where a planned block's frames go: the variant's own series, or for a reference block
    // drawn beside a way of copying, the series that way's ratio is formed against.
    Series& SeriesOf(const PlannedBlock& block, int edgeIndex) {
        return block.besideWay >= 0 ? results.besideWay[block.besideWay][edgeIndex]
                                    : results.series[block.variant][edgeIndex];
    }

    // A block of frames of one variant after one untimed frame that settles the context switch.
    // The cube's orientation decides how many pixels it covers, so every variant of a round
    // starts from the same angles, and the rounds spread them over the turn.
    void Block(const PlannedBlock& block, int edgeIndex, int round, bool kept) {
        const Variant variant = block.variant;
        const int edge = 1 << edgeIndex;
        const float spin = static_cast<float>(std::fmod(round * 137.5, 360.0));
        const float tilt = static_cast<float>(std::fmod(round * 77.7, 360.0));
        if (IsProgram(variant)) {
            wglMakeCurrent(DisplayWindow.deviceContext, DisplayWindow.renderingContext);
            UseProgramKeys(KeysOf(variant));
            spinAngle = spin;
            tiltAngle = tilt;
            // The time spent on the other variants is no frame of the program's.
            currentScene->frameTimer.Restart();
        } else {
            UseReference(plain);
            plain.keys = KeysOf(variant);
            plain.spin = spin;
            plain.tilt = tilt;
        }
        stopped = stopped || !PumpMessages();
        Frame(variant, edge);
        if (!kept) {
            warmUpFrames = Series();
        }
        Series& into = kept ? SeriesOf(block, edgeIndex) : warmUpFrames;
        MakeRoom(&into);
        const bool timesWay = TimesWay(variant) && !CopyOf(variant).alone && block.besideWay < 0;
        plain.cardTimes = timesWay ? &into.gpuMs : nullptr;
        const uint64_t newCallsBefore = AllocationCount();
        const uint64_t cCallsBefore = CAllocationCount();
        double last = NowMs();
        for (int i = 0; i < options.frames && !stopped; ++i) {
            stopped = !PumpMessages();
            const double copySeconds = Frame(variant, edge);
            const double now = NowMs();
            into.frameMs.push_back(now - last);
            into.copyMs.push_back(copySeconds * 1000.0);
            last = now;
        }
        if (kept) {
            results.newCalls[variant] += AllocationCount() - newCallsBefore;
            results.cCalls[variant] += CAllocationCount() - cCallsBefore;
            results.countedFrames[variant] += static_cast<uint64_t>(options.frames);
        }
        EndBlock(variant, edge);
    }

    // Room for one more block's figures before its frames, so that no frame allocates; it grows
    // by doubling, so that the run's memory follows the rounds measured, not the most asked for.
    void MakeRoom(Series* into) const {
        const auto grow = [](std::vector<double>* figures, size_t more) {
            if (figures->capacity() < figures->size() + more) {
                figures->reserve(std::max(figures->size() + more, 2 * figures->capacity()));
            }
        };
        const size_t frames = static_cast<size_t>(options.frames);
        grow(&into->frameMs, frames);
        grow(&into->copyMs, frames);
        // A card-clock result may arrive a frame late, so a block can bring one more.
        grow(&into->gpuMs, frames + 1);
    }

    // Outside the timing: the card's last results of the block, and any GL error it left,
    // which fails the way the block copies with.
    void EndBlock(Variant variant, int edge) {
        const CopyWay way = CopyOf(variant).way;
        std::string failure;
        if (!IsProgram(variant)) {
            CollectCardTimes(&plain.clock, true);
            plain.cardTimes = nullptr;
            failure = plain.ways.failure[static_cast<int>(way)];
        }
        const std::string errors = GlErrors();
        if (failure.empty() && !errors.empty()) {
            failure = errors + " after a block of " + VariantName(variant) + " at edge " +
                      std::to_string(edge);
        }
        if (!failure.empty()) {
            FailWay(&results, way, failure);
        }
    }

    // Before any timing: every way the reference's context offers must give glCopyTexImage2D's
    // texels on this card, or it fails.
    void CheckWays() {
        for (int w = 0; w < copyWayCount; ++w) {
            for (const int edge : checkedEdges) {
                if (results.missing[w] == nullptr && results.failed[w].empty()) {
                    const std::string reason =
                        CheckWayTexels(&plain, static_cast<CopyWay>(w), edge);
                    if (!reason.empty()) {
                        FailWay(&results, static_cast<CopyWay>(w), reason);
                    }
                }
            }
        }
    }

    // A round drawn in full and thrown away before the timed ones. The first frames of each
    // variant at each edge run slow: here the reference's help panel drew at a third to four
    // fifths of its later rate through the first round of three runs, an outlier that widened
    // the Slovak panel's spread over the rounds by more than a quarter. A GL error it brings
    // still fails its way.
    void WarmUp(const int* order) {
        PlannedBlock blocks[mostPlannedBlocks];
        const int planned = PlanRound(0, blocks);
        DrawRound(blocks, planned, order, 0, false);
    }

    // The planned blocks at every edge, the edges in the order given.
    void DrawRound(const PlannedBlock* blocks, int planned, const int* order, int round,
                   bool kept) {
        for (int e = 0; e < edgeCount; ++e) {
            for (int b = 0; b < planned && !stopped; ++b) {
                const Variant timed =
                    blocks[b].besideWay >= 0
                        ? CopyVariant(static_cast<CopyWay>(blocks[b].besideWay), false)
                        : blocks[b].variant;
                if (StillTimed(results, timed)) {
                    Block(blocks[b], order[e], round, kept);
                }
            }
        }
    }

    void MeasureFrames() {
        // Each round visits every edge, in an order shuffled anew for each round from a fixed
        // seed: the machine's drift over a run then spreads over all edges instead of running
        // along the edge axis, and every run visits them in the same orders.
        std::mt19937 shuffle(20261225u);
        int order[edgeCount];
        for (int e = 0; e < edgeCount; ++e) {
            order[e] = e;
        }
        // --quick only shows that everything runs.
        if (!options.quick) {
            WarmUp(order);
            progress.Title("frame_bench: round 1");
        }
        // The warm-up runs slow and is thrown away: neither the budget nor the pace counts it.
        progress.RoundsStart();
        std::vector<double> roundSeconds;
        double roundsEnded = 0.0;
        StopDecision decision;
        int round = 0;
        for (; !stopped; ++round) {
            for (int e = edgeCount - 1; e > 0; --e) {
                std::swap(order[e], order[shuffle() % static_cast<unsigned>(e + 1)]);
            }
            PlannedBlock blocks[mostPlannedBlocks];
            const int planned = PlanRound(round, blocks);
            DrawRound(blocks, planned, order, round, true);
            if (stopped) {
                break;
            }
            for (int b = 0; b < planned; ++b) {
                if (blocks[b].besideWay < 0) {
                    results.roundsDrawn[blocks[b].variant].push_back(round);
                }
            }
            // From one round's end to the next, so that the figures' reckoning counts too.
            const double now = progress.Elapsed();
            roundSeconds.push_back(now - roundsEnded);
            roundsEnded = now;
            decision = DecideStop(RunFigures(results), roundSeconds, options.limits, decision);
            progress.RoundDone(roundSeconds, decision);
            if (decision.reason != StopReason::GoOn) {
                break;
            }
        }
        results.run.rounds = round + (stopped ? 0 : 1);
        results.run.seconds = progress.Elapsed();
        results.run.budgetSeconds = options.limits.seconds;
        results.run.fewestRounds = options.limits.fewestRounds;
        results.run.mostRounds = options.limits.mostRounds;
        results.run.ended = StopReasonName(decision.reason);
        results.run.quick = options.quick;
        results.run.roundSeconds = roundSeconds;
    }
};

// Milliseconds from this process's creation to now. The system clock that stamps the creation
// may advance only every 15.6 ms, and Windows 7 has no finer reading of it; so it is read at the
// moment it advances (a wait of one step at most, after the time taken), and the performance
// counter gives the time from now to that moment.
double SinceProcessStartMs() {
    const double nowMs = NowMs();
    FILETIME created;
    FILETIME exited;
    FILETIME kernel;
    FILETIME user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    const auto ticks = [](const FILETIME& t) {
        return static_cast<double>((static_cast<uint64_t>(t.dwHighDateTime) << 32) |
                                   t.dwLowDateTime);
    };
    FILETIME before;
    GetSystemTimeAsFileTime(&before);
    FILETIME advanced;
    do {
        GetSystemTimeAsFileTime(&advanced);
    } while (ticks(advanced) == ticks(before));
    const double advancedMs = NowMs();
    return (ticks(advanced) - ticks(created)) / 10000.0 - (advancedMs - nowMs);
}

// The child's side of a start-up or rebuild measurement, of the program or the reference, each
// in a window of its own: open, draw and swap one frame, and for a rebuild do it all again after
// closing, as F1 does; then write the milliseconds since the process was created, or those of
// the rebuild, to resultPath.
int ChildRun(const char* measurement, const char* which, const char* resultPath,
             const char* title) {
    UseProgramSettings();
    PlainReference plain;
    const bool isProgram = strcmp(which, "program") == 0;
    const auto open = [&] {
        if (isProgram) {
            if (!OpenProgram(title)) {
                return false;
            }
            TurnOffDisplayWait();
            PumpMessages();
            ProgramFrame(256);
        } else {
            if (!OpenReference(&plain, 0, 0, title)) {
                return false;
            }
            TurnOffDisplayWait();
            PumpMessages();
            double copySeconds = 0.0;
            DrawReferenceFrame(&plain, ReferenceCopy(), 256, &copySeconds);
        }
        return true;
    };
    const auto close = [&] {
        if (isProgram) {
            CloseProgram();
        } else {
            CloseReference(&plain);
        }
    };
    if (!open()) {
        return 1;
    }
    double ms = 0.0;
    if (strcmp(measurement, "rebuild") == 0) {
        const double start = NowMs();
        close();
        if (!open()) {
            return 1;
        }
        ms = NowMs() - start;
    } else {
        ms = SinceProcessStartMs();
    }
    close();
    FILE* out = fopen(resultPath, "w");
    if (out == nullptr) {
        return 1;
    }
    fprintf(out, "%.3f\n", ms);
    return fclose(out) == 0 ? 0 : 1;
}

std::string ExecutablePath() {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    return std::string(path, length < MAX_PATH ? length : 0);
}

// Made to fail by --test-fail-child: the next start-up child, given a result file it cannot
// write, fails as a child that cannot measure does.
bool failNextChild = false;

// Runs this executable as a child measuring one start-up or rebuild, its window titled title;
// returns its milliseconds, or a negative number.
double ChildOnce(const char* measurement, const char* which, const std::string& title) {
    char folder[MAX_PATH];
    char resultPath[MAX_PATH];
    if (GetTempPathA(MAX_PATH, folder) == 0 ||
        GetTempFileNameA(folder, "vfb", 0, resultPath) == 0) {
        return -1.0;
    }
    const std::string exe = ExecutablePath();
    const bool fail = failNextChild && strcmp(measurement, "startup") == 0;
    failNextChild = failNextChild && !fail;
    const std::string resultGiven =
        fail ? std::string(resultPath) + "\\missing\\result.txt" : std::string(resultPath);
    std::string command = "\"" + exe + "\" --child " + measurement + " " + which + " \"" +
                          resultGiven + "\" \"" + title + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION child = {};
    double ms = -1.0;
    if (CreateProcessA(exe.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                       &startup, &child)) {
        DWORD code = 1;
        if (WaitForSingleObject(child.hProcess, 120000) == WAIT_OBJECT_0 &&
            GetExitCodeProcess(child.hProcess, &code) && code == 0) {
            if (FILE* in = fopen(resultPath, "r")) {
                if (fscanf(in, "%lf", &ms) != 1) {
                    ms = -1.0;
                }
                fclose(in);
            }
        }
        CloseHandle(child.hThread);
        CloseHandle(child.hProcess);
    }
    DeleteFileA(resultPath);
    return ms;
}

// A start-up or rebuild of program and reference, alternating, each in a process of its own
// whose window's title counts the runs.
bool MeasureInChildren(const char* measurement, int runs, Pair* into) {
    const bool startUp = strcmp(measurement, "startup") == 0;
    for (int i = 0; i < runs; ++i) {
        const double programMs =
            ChildOnce(measurement, "program", ChildRunTitle(startUp, 2 * i + 1, 2 * runs));
        const double referenceMs =
            ChildOnce(measurement, "reference", ChildRunTitle(startUp, 2 * i + 2, 2 * runs));
        if (programMs < 0 || referenceMs < 0) {
            return false;
        }
        into->program.push_back(programMs);
        into->reference.push_back(referenceMs);
    }
    return true;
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

int Run(int argc, char** argv) {
    static Bench bench;
    int code = 0;
    if (!ReadOptions(argc, argv, &bench.options, &code)) {
        return code;
    }
    if (!DataPresent()) {
        fprintf(stderr, "frame_bench: data/earth.bmp and data/font.bmp not found; run it from the "
                        "folder that holds data/\n");
        return 1;
    }
    bench.options.csv = NamesFree(bench.options.csv);
    if (!FilesWritable(bench.options.csv)) {
        return 2;
    }
    UseProgramSettings();
    bench.window = PlanWindow(DisplaySettings.width, DisplaySettings.height);
    if (!bench.window.fits) {
        PrintTooSmall(bench.options.quick ? stdout : stderr, bench.window, DisplaySettings.width,
                      DisplaySettings.height);
        if (!bench.options.quick) {
            return 1;
        }
        PrintWrapped(stdout, "--quick goes on with the window partly off the screen: its "
                             "figures mean nothing anyway.");
    }
    const uint64_t cCallsBefore = CAllocationCount();
    if (!OpenProgram()) {
        fprintf(stderr, "frame_bench: the program's window did not open\n");
        return 1;
    }
    bench.results.openingCCalls = CAllocationCount() - cCallsBefore;
    AskNoDisplayWait(&bench.results.displayWait, 0);
    MoveProgramWindow(bench.window);
    if (!PlaceConsole(bench.window)) {
        SayConsoleWillBeCovered();
    }
    const MachineDescription machine = DescribeMachine();
    PrintMachine(machine);
    // The reference draws into the same window through a context of its own, so that the
    // window's place on the screen and the compositor are the same for both.
    if (!OpenReferenceIn(&bench.plain, DisplayWindow.window)) {
        fprintf(stderr, "frame_bench: the reference's context did not open in the window\n");
        CloseProgram();
        return 1;
    }
    AskNoDisplayWait(&bench.results.displayWait, 1);
    bench.results.displayWait.refreshHz = DisplayRefreshHz();
    PrintDisplayWait(bench.results.displayWait);
    for (int w = 0; w < copyWayCount; ++w) {
        bench.results.missing[w] = CopyWayMissing(static_cast<CopyWay>(w));
    }
    bench.results.cardClockMissing = CardClockMissing();
    bench.CheckWays();
    PrintWhatIsMeasured(bench.results, bench.options.frames, bench.options.quick);
    bench.results.blockFrames = bench.options.frames;
    bench.progress.Start(bench.options.limits, bench.options.frames, edgeCount,
                         !bench.options.quick, DisplayWindow.window);
    bench.MeasureFrames();
    UseReference(bench.plain);
    CloseReference(&bench.plain);
    CloseProgram();
    if (bench.stopped) {
        fprintf(stderr, "frame_bench: the window was closed during the run\n");
        return 1;
    }
    // A child that fails costs its own figures only: the rounds' are still printed and saved.
    bench.progress.ChildrenStart(2 * bench.options.rebuilds, 2 * bench.options.startups);
    bool childrenRan = true;
    if (!MeasureInChildren("rebuild", bench.options.rebuilds, &bench.results.rebuilds)) {
        fprintf(stderr, "frame_bench: a rebuild run failed\n");
        childrenRan = false;
    }
    if (!MeasureInChildren("startup", bench.options.startups, &bench.results.startUps)) {
        fprintf(stderr, "frame_bench: a start-up run failed\n");
        childrenRan = false;
    }
    PrintTables(bench.results);
    int saved = SaveResults(bench.results, bench.options.csv, machine);
    if (!bench.options.testFramesFile.empty()) {
        // Never over a file, the run's own CSV among them: a name taken sends it to the next.
        const std::string text = RoundInputText(InputOf(bench.results));
        const std::string written = WriteNew(bench.options.testFramesFile, false, [&](FILE* out) {
            return fwrite(text.data(), 1, text.size(), out) == text.size();
        });
        if (written.empty()) {
            saved = std::max(saved, 1);
        }
    }
    return childrenRan ? saved : std::max(saved, 1);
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

} // namespace

int main(int argc, char** argv) {
    if (argc == 6 && strcmp(argv[1], "--child") == 0) {
        return ChildRun(argv[2], argv[3], argv[4], argv[5]);
    }
    if (argc >= 2 && strcmp(argv[1], "--compare") == 0) {
        std::string pathA;
        std::string pathB;
        std::string why;
        switch (ReadCompareOptions(std::vector<std::string>(argv + 2, argv + argc), &pathA, &pathB,
                                   &why)) {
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
    const int code = Run(argc, argv);
    RestoreConsole();
    BringConsoleToFront();
    HoldOwnConsole();
    return code;
}
