// The frame benchmark: the program's own Scene and DrawFrame in an 800 x 600 window against a
// plain reference doing the same GL work, for every kind of frame a user can ask for (no key, H
// in either language, T, P, L), with an empty clear-and-swap loop, the other ways of copying the
// picture into a texture and the reference without its statistics rows, interleaved in one run
// at every texture edge from 1 to 512; then the start-up and the F1 rebuild of program and
// reference, and the heap allocations per frame.
//   frame_bench [--quick] [--rounds N] [--frames N] [--csv FILE]
//   frame_bench --compare A.csv B.csv   two runs' figures compared, and compare.html beside B
// Run it from the folder that holds data/. The figures go to FILE (frame_bench.csv beside the
// executable by default), a table to standard output. Exits nonzero only when something failed
// to run; the speeds themselves never fail it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/display_window.h"
#include "app/settings.h"
#include "app/window_procedure.h"
#include "bench/allocation_counter.h"
#include "bench/bench_console.h"
#include "bench/bench_tables.h"
#include "bench/frame_variants.h"
#include "bench/html_report.h"
#include "bench/machine_description.h"
#include "bench/plain_reference.h"
#include "bench/report/compare.h"
#include "bench/run_progress.h"
#include "bench/window_placement.h"
#include "common/platform.h"
#include "scene/scene.h"

namespace {

const char windowTitle[] = "Vellicor";

struct Options {
    int rounds = 30;
    int frames = 10;
    int startups = 5;
    int rebuilds = 5;
    bool quick = false;
    std::string csv;
};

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

bool OpenProgram() {
    return OpenDisplayWindow(windowTitle, DisplaySettings.width, DisplaySettings.height,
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
    SwapBuffers(DisplayWindow.deviceContext);
    return copyTime;
}

struct Bench {
    Options options;
    PlainReference plain;
    Results results;
    WindowPlacement windows;
    RunProgress progress;
    bool stopped = false;

    double Frame(Variant variant, int edge) {
        if (IsProgram(variant)) {
            return ProgramFrame(edge);
        }
        double copySeconds = 0.0;
        if (variant == empty) {
            DrawEmptyFrame(&plain);
        } else {
            DrawReferenceFrame(&plain, CopyOf(variant), edge, &copySeconds);
        }
        return copySeconds;
    }

    // A block of frames of one variant after one untimed frame that settles the context switch.
    // The cube's orientation decides how many pixels it covers, so every variant of a round
    // starts from the same angles, and the rounds spread them over the turn.
    void Block(Variant variant, int edgeIndex, int round) {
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
        Series& into = results.series[variant][edgeIndex];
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
        results.newCalls[variant] += AllocationCount() - newCallsBefore;
        results.cCalls[variant] += CAllocationCount() - cCallsBefore;
        results.countedFrames[variant] += static_cast<uint64_t>(options.frames);
    }

    void MeasureFrames() {
        const size_t samples = static_cast<size_t>(options.rounds) * options.frames;
        for (auto& row : results.series) {
            for (Series& s : row) {
                s.frameMs.reserve(samples);
                s.copyMs.reserve(samples);
            }
        }
        for (int edgeIndex = 0; edgeIndex < edgeCount && !stopped; ++edgeIndex) {
            for (int round = 0; round < options.rounds && !stopped; ++round) {
                // Every other round runs the variants backwards, so none always follows another.
                for (int i = 0; i < variantCount; ++i) {
                    const int v = round % 2 == 0 ? i : variantCount - 1 - i;
                    if (results.missing[static_cast<int>(CopyOf(v).way)] == nullptr) {
                        Block(v, edgeIndex, round);
                    }
                }
            }
            progress.EdgeDone(edgeIndex);
        }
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

// The child's side of a start-up measurement: open, draw and swap one frame, then write the time
// since the process was created to resultPath.
int StartUpChild(const char* which, const char* resultPath) {
    UseProgramSettings();
    PlainReference plain;
    const bool isProgram = strcmp(which, "program") == 0;
    if (isProgram) {
        if (!OpenProgram()) {
            return 1;
        }
        PumpMessages();
        ProgramFrame(256);
    } else {
        if (!OpenReference(&plain, 0, 0)) {
            return 1;
        }
        PumpMessages();
        double copySeconds = 0.0;
        DrawReferenceFrame(&plain, ReferenceCopy(), 256, &copySeconds);
    }
    const double ms = SinceProcessStartMs();
    if (isProgram) {
        CloseProgram();
    } else {
        CloseReference(&plain);
    }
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

// Runs this executable as a start-up child; returns its milliseconds, or a negative number.
double StartUpOnce(const char* which) {
    char folder[MAX_PATH];
    char resultPath[MAX_PATH];
    if (GetTempPathA(MAX_PATH, folder) == 0 ||
        GetTempFileNameA(folder, "vfb", 0, resultPath) == 0) {
        return -1.0;
    }
    const std::string exe = ExecutablePath();
    std::string command = "\"" + exe + "\" --startup " + which + " \"" + resultPath + "\"";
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

// Start-up of program and reference, alternating, each in a process of its own.
bool MeasureStartUps(int runs, Pair* into) {
    for (int i = 0; i < runs; ++i) {
        const double programMs = StartUpOnce("program");
        const double referenceMs = StartUpOnce("reference");
        if (programMs < 0 || referenceMs < 0) {
            return false;
        }
        into->program.push_back(programMs);
        into->reference.push_back(referenceMs);
    }
    return true;
}

// The F1 rebuild (window, context, scene, both loads) through the first swapped frame, of program
// and reference, alternating.
bool MeasureRebuilds(Bench& bench, Pair* into) {
    for (int i = 0; i < bench.options.rebuilds; ++i) {
        double start = NowMs();
        CloseProgram();
        if (!OpenProgram()) {
            return false;
        }
        PumpMessages();
        ProgramFrame(256);
        into->program.push_back(NowMs() - start);
        // Outside the timing, which the reference's window, opened in its place, does not pay.
        MoveProgramWindow(bench.windows);

        start = NowMs();
        UseReference(bench.plain);
        CloseReference(&bench.plain);
        if (!OpenReference(&bench.plain, bench.windows.reference.x, bench.windows.reference.y)) {
            return false;
        }
        PumpMessages();
        double copySeconds = 0.0;
        DrawReferenceFrame(&bench.plain, ReferenceCopy(), 256, &copySeconds);
        into->reference.push_back(NowMs() - start);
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

// Fails only on a word it does not know or a number that is not one.
bool ParseOptions(int argc, char** argv, Options* options) {
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (strcmp(argv[i], "--quick") == 0) {
            options->rounds = 1;
            options->frames = 2;
            options->startups = 1;
            options->rebuilds = 1;
            options->quick = true;
        } else if (strcmp(argv[i], "--csv") == 0 && hasValue) {
            options->csv = argv[++i];
        } else if (strcmp(argv[i], "--rounds") == 0 && hasValue) {
            options->rounds = std::max(1, atoi(argv[++i]));
        } else if (strcmp(argv[i], "--frames") == 0 && hasValue) {
            options->frames = std::max(1, atoi(argv[++i]));
        } else {
            return false;
        }
    }
    if (options->csv.empty()) {
        const std::string exe = ExecutablePath();
        options->csv = exe.substr(0, exe.find_last_of("\\/") + 1) + "frame_bench.csv";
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

int Run(int argc, char** argv) {
    static Bench bench;
    if (!ParseOptions(argc, argv, &bench.options)) {
        fprintf(stderr, "usage: frame_bench [--quick] [--rounds N] [--frames N] [--csv FILE]\n"
                        "       frame_bench --compare A.csv B.csv\n");
        return 2;
    }
    if (!DataPresent()) {
        fprintf(stderr, "frame_bench: data/earth.bmp and data/font.bmp not found; run it from the "
                        "folder that holds data/\n");
        return 1;
    }
    UseProgramSettings();
    bench.windows = PlanWindows(DisplaySettings.width, DisplaySettings.height);
    if (!bench.windows.fits) {
        PrintTooSmall(bench.options.quick ? stdout : stderr, bench.windows, DisplaySettings.width,
                      DisplaySettings.height);
        if (!bench.options.quick) {
            return 1;
        }
        printf("--quick goes on with the windows overlapping: its figures mean nothing anyway.\n");
    }
    SayConsoleWillBeCovered();
    const uint64_t cCallsBefore = CAllocationCount();
    if (!OpenProgram()) {
        fprintf(stderr, "frame_bench: the program's window did not open\n");
        return 1;
    }
    bench.results.openingCCalls = CAllocationCount() - cCallsBefore;
    MoveProgramWindow(bench.windows);
    const MachineDescription machine = DescribeMachine();
    PrintMachine(machine);
    if (!OpenReference(&bench.plain, bench.windows.reference.x, bench.windows.reference.y)) {
        fprintf(stderr, "frame_bench: the reference's window did not open\n");
        CloseProgram();
        return 1;
    }
    for (int w = 0; w < copyWayCount; ++w) {
        bench.results.missing[w] = CopyWayMissing(static_cast<CopyWay>(w));
    }
    PrintWhatIsMeasured(bench.results, bench.options.frames, bench.options.quick);
    printf("frame_bench: %d rounds of %d frames per variant and edge\n", bench.options.rounds,
           bench.options.frames);
    bench.results.blockFrames = bench.options.frames;
    bench.progress.Start(edgeCount);
    bench.MeasureFrames();
    const bool rebuilt = !bench.stopped && MeasureRebuilds(bench, &bench.results.rebuilds);
    UseReference(bench.plain);
    CloseReference(&bench.plain);
    if (currentScene != nullptr) {
        CloseProgram();
    }
    if (bench.stopped || !rebuilt) {
        fprintf(stderr, "frame_bench: %s\n",
                bench.stopped ? "a window was closed during the run" : "a rebuild failed");
        return 1;
    }
    if (!MeasureStartUps(bench.options.startups, &bench.results.startUps)) {
        fprintf(stderr, "frame_bench: a start-up run failed\n");
        return 1;
    }
    if (!WriteCsv(bench.results, machine, bench.options.csv.c_str())) {
        fprintf(stderr, "frame_bench: cannot write %s\n", bench.options.csv.c_str());
        return 1;
    }
    PrintTables(bench.results, bench.options.csv.c_str());
    return ReportPage(bench.options.csv, machine) ? 0 : 1;
}

// Compares two runs' CSVs: the table on standard output and compare.html beside the second.
// Refuses, writing nothing, with one line and exit code 2.
int Compare(const char* pathA, const char* pathB) {
    Comparison comparison;
    std::string why;
    if (!CompareRuns(pathA, pathB, &comparison, &why)) {
        fprintf(stderr, "frame_bench: cannot compare: %s\n", why.c_str());
        return 2;
    }
    const std::string b = pathB;
    const std::string pagePath = b.substr(0, b.find_last_of("\\/") + 1) + "compare.html";
    const std::string page = ComparisonPage(comparison);
    printf("%s", ComparisonText(comparison).c_str());
    FILE* out = fopen(pagePath.c_str(), "wb");
    const bool written = out != nullptr && fwrite(page.data(), 1, page.size(), out) == page.size();
    if (out == nullptr || fclose(out) != 0 || !written) {
        fprintf(stderr, "frame_bench: cannot write %s\n", pagePath.c_str());
        return 1;
    }
    printf("Every figure of both runs, to open in a browser:\n  %s\n", pagePath.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && strcmp(argv[1], "--startup") == 0) {
        return StartUpChild(argv[2], argv[3]);
    }
    if (argc >= 2 && strcmp(argv[1], "--compare") == 0) {
        if (argc != 4) {
            fprintf(stderr, "usage: frame_bench --compare A.csv B.csv\n");
            return 2;
        }
        return Compare(argv[2], argv[3]);
    }
    const int code = Run(argc, argv);
    BringConsoleToFront();
    HoldOwnConsole();
    return code;
}
