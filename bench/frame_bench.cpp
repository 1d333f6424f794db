// The frame benchmark: the program's own Scene and DrawFrame in an 800 x 600 window against a
// plain reference doing the same GL work, for every kind of frame a user can ask for (no key, H
// in either language, T, P, L), with an empty clear-and-swap loop, the copy's peers and the
// reference without its statistics rows, interleaved in one run at every texture edge from 1 to
// 512; then the start-up and the F1 rebuild of program and reference, and the heap allocations
// per frame.
//   frame_bench [--quick] [--rounds N] [--frames N] [--csv FILE]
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
#include "app/platform.h"
#include "app/settings.h"
#include "app/window_procedure.h"
#include "bench/allocation_counter.h"
#include "bench/bench_console.h"
#include "bench/html_report.h"
#include "bench/machine_description.h"
#include "bench/plain_reference.h"
#include "bench/run_progress.h"
#include "bench/window_placement.h"
#include "scene/scene.h"

namespace {

const char windowTitle[] = "Vellicor";
constexpr int edgeCount = 10; // 1, 2, 4, ..., 512

// The kinds of frame a user can ask for, each drawn by the program and by the reference.
struct FrameKind {
    const char* name;
    const char* words;
    FrameKeys keys; // preview, help, english, wireframe, unlit, noRows
};
constexpr int kindCount = 6;
const FrameKind kinds[kindCount] = {
    {"plain", "no key held", {}},
    {"help-english", "H held: the help panel in English", {false, true, true}},
    {"help-slovak", "H held: the help panel in Slovak", {false, true, false}},
    {"preview", "T held: the copied picture also shown flat", {true}},
    {"wireframe", "P pressed: the globe drawn in lines", {false, false, true, true}},
    {"unlit", "L pressed: lighting off", {false, false, true, false, true}},
};

// Variants 2k and 2k + 1 are the program and the reference drawing kind k; the reference's
// peers come after them.
constexpr int program = 0;
constexpr int reference = 1;
enum Peer { empty = 2 * kindCount, subImage, framebuffer, finished, noRows, variantCount };
using Variant = int;
const char* const variantNames[variantCount] = {"program",
                                                "reference",
                                                "program-help-english",
                                                "reference-help-english",
                                                "program-help-slovak",
                                                "reference-help-slovak",
                                                "program-preview",
                                                "reference-preview",
                                                "program-wireframe",
                                                "reference-wireframe",
                                                "program-unlit",
                                                "reference-unlit",
                                                "empty",
                                                "subimage",
                                                "framebuffer",
                                                "finish",
                                                "reference-no-rows"};
const char* const peerWords[variantCount - empty] = {
    "only clearing and swapping the window: the most any frame can reach",
    "the reference copying with glCopyTexSubImage2D into a texture made once",
    "the reference drawing the globe straight into a texture through a framebuffer object",
    "the reference with glFinish before and after the copy, timed: what the copy alone costs",
    "the reference without its three statistics rows: what the rows cost"};

bool IsProgram(Variant v) {
    return v < empty && v % 2 == 0;
}

// The keys a variant's frames are drawn with.
FrameKeys KeysOf(Variant v) {
    if (v < empty) {
        return kinds[v / 2].keys;
    }
    FrameKeys keys;
    keys.noRows = v == noRows;
    return keys;
}

struct Series {
    std::vector<double> frameMs;
    std::vector<double> copyMs;
};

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

double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    const size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<long>(middle), values.end());
    return values[middle];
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
    WindowPlacement windows;
    RunProgress progress;
    bool hasFramebuffers = false;
    Series series[variantCount][edgeCount];
    uint64_t newCalls[variantCount] = {};
    uint64_t cCalls[variantCount] = {};
    uint64_t countedFrames[variantCount] = {};
    uint64_t openingCCalls = 0; // while the program's window opened: shows the counter counts
    bool stopped = false;

    double Frame(Variant variant, int edge) {
        if (IsProgram(variant)) {
            return ProgramFrame(edge);
        }
        double copySeconds = 0.0;
        switch (variant) {
        case empty:
            DrawEmptyFrame(&plain);
            break;
        case subImage:
            DrawReferenceFrame(&plain, GlobeCopy::TexSubImage, edge, &copySeconds);
            break;
        case framebuffer:
            DrawReferenceFrame(&plain, GlobeCopy::Framebuffer, edge, &copySeconds);
            break;
        case finished:
            DrawReferenceFrame(&plain, GlobeCopy::FinishedTexImage, edge, &copySeconds);
            break;
        default:
            DrawReferenceFrame(&plain, GlobeCopy::TexImage, edge, &copySeconds);
            break;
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
        Series& into = series[variant][edgeIndex];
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
        newCalls[variant] += AllocationCount() - newCallsBefore;
        cCalls[variant] += CAllocationCount() - cCallsBefore;
        countedFrames[variant] += static_cast<uint64_t>(options.frames);
    }

    void MeasureFrames() {
        const size_t samples = static_cast<size_t>(options.rounds) * options.frames;
        for (auto& row : series) {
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
                    if (v != framebuffer || hasFramebuffers) {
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
        DrawReferenceFrame(&plain, GlobeCopy::TexImage, 256, &copySeconds);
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

struct Pair {
    std::vector<double> program;
    std::vector<double> reference;
};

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
        DrawReferenceFrame(&bench.plain, GlobeCopy::TexImage, 256, &copySeconds);
        into->reference.push_back(NowMs() - start);
    }
    return true;
}

double PerFrame(uint64_t calls, uint64_t frames) {
    return frames == 0 ? 0.0 : static_cast<double>(calls) / static_cast<double>(frames);
}

double Fps(const Bench& bench, Variant v, int e) {
    const Series& s = bench.series[v][e];
    return s.frameMs.empty() ? 0.0 : 1000.0 / Median(s.frameMs);
}

// The median over the edges measured of f(e).
template <typename PerEdge> double OverEdges(const Bench& bench, PerEdge f) {
    std::vector<double> values;
    for (int e = 0; e < edgeCount; ++e) {
        if (!bench.series[program][e].frameMs.empty()) {
            values.push_back(f(e));
        }
    }
    return Median(values);
}

// What one kind of frame comes to, each figure a median over the edges.
struct KindFigures {
    double programFps, referenceFps;
    double ratio;   // program over reference, edge by edge
    double worst;   // the same at the worst edge
    double ofPlain; // the program's rate over its own plain frame's, edge by edge
};

KindFigures FiguresOf(const Bench& bench, int kind) {
    const Variant p = 2 * kind;
    const Variant r = p + 1;
    KindFigures k;
    k.programFps = OverEdges(bench, [&](int e) { return Fps(bench, p, e); });
    k.referenceFps = OverEdges(bench, [&](int e) { return Fps(bench, r, e); });
    k.ratio = OverEdges(bench, [&](int e) { return Fps(bench, p, e) / Fps(bench, r, e); });
    k.worst = 1e9;
    for (int e = 0; e < edgeCount; ++e) {
        if (!bench.series[p][e].frameMs.empty()) {
            k.worst = std::min(k.worst, Fps(bench, p, e) / Fps(bench, r, e));
        }
    }
    k.ofPlain = OverEdges(bench, [&](int e) { return Fps(bench, p, e) / Fps(bench, program, e); });
    return k;
}

// Milliseconds a variant's plain frame takes beyond the reference's without the statistics rows,
// median over the edges: for the reference, what the rows cost it.
double RowsMs(const Bench& bench, Variant v) {
    return OverEdges(bench, [&](int e) {
        return Median(bench.series[v][e].frameMs) - Median(bench.series[noRows][e].frameMs);
    });
}

// Heap allocations of the program's variants, or of the reference's kinds, over their frames.
struct Allocations {
    uint64_t newCalls = 0, cCalls = 0, frames = 0;
};

Allocations AllocationsOf(const Bench& bench, bool ofProgram) {
    Allocations a;
    for (Variant v = 0; v < empty; ++v) {
        if (IsProgram(v) == ofProgram) {
            a.newCalls += bench.newCalls[v];
            a.cCalls += bench.cCalls[v];
            a.frames += bench.countedFrames[v];
        }
    }
    return a;
}

bool WriteCsv(const Bench& bench, const Pair& startUps, const Pair& rebuilds) {
    FILE* out = fopen(bench.options.csv.c_str(), "w");
    if (out == nullptr) {
        return false;
    }
    fprintf(out, "measure,variant,edge,samples,value\n");
    for (int v = 0; v < variantCount; ++v) {
        for (int e = 0; e < edgeCount; ++e) {
            const Series& s = bench.series[v][e];
            if (s.frameMs.empty()) {
                continue;
            }
            const double frameMs = Median(s.frameMs);
            fprintf(out, "frame_ms,%s,%d,%zu,%.4f\n", variantNames[v], 1 << e, s.frameMs.size(),
                    frameMs);
            fprintf(out, "fps,%s,%d,%zu,%.2f\n", variantNames[v], 1 << e, s.frameMs.size(),
                    1000.0 / frameMs);
            if (v != empty && v != framebuffer && v != noRows) {
                fprintf(out, "copy_ms,%s,%d,%zu,%.4f\n", variantNames[v], 1 << e, s.copyMs.size(),
                        Median(s.copyMs));
            }
        }
    }
    const Pair* pairs[] = {&startUps, &rebuilds};
    const char* names[] = {"startup_ms", "rebuild_ms"};
    for (int i = 0; i < 2; ++i) {
        fprintf(out, "%s,program,,%zu,%.2f\n", names[i], pairs[i]->program.size(),
                Median(pairs[i]->program));
        fprintf(out, "%s,reference,,%zu,%.2f\n", names[i], pairs[i]->reference.size(),
                Median(pairs[i]->reference));
    }
    // A row per kind: the medians over the edges, the variant column naming the kind.
    for (int k = 0; k < kindCount; ++k) {
        const KindFigures f = FiguresOf(bench, k);
        fprintf(out, "kind_program_fps,%s,,%d,%.2f\n", kinds[k].name, edgeCount, f.programFps);
        fprintf(out, "kind_reference_fps,%s,,%d,%.2f\n", kinds[k].name, edgeCount, f.referenceFps);
        fprintf(out, "kind_ratio,%s,,%d,%.4f\n", kinds[k].name, edgeCount, f.ratio);
        fprintf(out, "kind_worst_edge_ratio,%s,,%d,%.4f\n", kinds[k].name, edgeCount, f.worst);
        fprintf(out, "kind_of_plain,%s,,%d,%.4f\n", kinds[k].name, edgeCount, f.ofPlain);
    }
    fprintf(out, "rows_ms,reference,,%d,%.4f\n", edgeCount, RowsMs(bench, reference));
    for (const bool ofProgram : {true, false}) {
        const Allocations a = AllocationsOf(bench, ofProgram);
        const char* name = ofProgram ? "program" : "reference";
        const unsigned long long frames = a.frames;
        fprintf(out, "new_per_frame,%s,,%llu,%.4f\n", name, frames, PerFrame(a.newCalls, frames));
        if (CAllocationsCounted()) {
            fprintf(out, "malloc_per_frame,%s,,%llu,%.4f\n", name, frames,
                    PerFrame(a.cCalls, frames));
        }
    }
    return fclose(out) == 0;
}

// The tables on standard output; returns the kind whose program / reference frame-rate ratio is
// the lowest.
int PrintSummary(const Bench& bench, const Pair& startUps, const Pair& rebuilds) {
    printf("\nframes per second (median frame time), 800 x 600, no key held\n");
    printf("%6s %9s %9s %7s %9s %9s %11s %9s\n", "edge", "program", "reference", "ratio", "empty",
           "subimage", "framebuffer", "finish");
    double worst = 1e9;
    for (int e = 0; e < edgeCount; ++e) {
        const double ratio = Fps(bench, program, e) / Fps(bench, reference, e);
        worst = std::min(worst, ratio);
        printf("%6d %9.1f %9.1f %7.3f %9.1f %9.1f ", 1 << e, Fps(bench, program, e),
               Fps(bench, reference, e), ratio, Fps(bench, empty, e), Fps(bench, subImage, e));
        if (bench.hasFramebuffers) {
            printf("%11.1f ", Fps(bench, framebuffer, e));
        } else {
            printf("%11s ", "-");
        }
        printf("%9.1f\n", Fps(bench, finished, e));
    }
    printf("\nevery kind of frame: frames per second and ratios, medians over the 10 texture "
           "edges\n");
    printf("%-13s %9s %9s %7s %11s %13s\n", "kind", "program", "reference", "ratio", "worst edge",
           "of plain");
    int worstKind = 0;
    double worstRatio = 1e9;
    for (int k = 0; k < kindCount; ++k) {
        const KindFigures f = FiguresOf(bench, k);
        printf("%-13s %9.1f %9.1f %7.3f %11.3f %13.3f\n", kinds[k].name, f.programFps,
               f.referenceFps, f.ratio, f.worst, f.ofPlain);
        if (f.ratio < worstRatio) {
            worstRatio = f.ratio;
            worstKind = k;
        }
    }
    printf("the three statistics rows cost the reference %.3f ms a frame (its plain frame "
           "against the same without them)\n",
           RowsMs(bench, reference));
    printf("\ncopy time in ms (median): program and reference as each times it, the peer, and "
           "the copy alone between glFinish calls\n");
    printf("%6s %9s %9s %9s %9s\n", "edge", "program", "reference", "subimage", "finish");
    for (int e = 0; e < edgeCount; ++e) {
        printf("%6d %9.3f %9.3f %9.3f %9.3f\n", 1 << e, Median(bench.series[program][e].copyMs),
               Median(bench.series[reference][e].copyMs), Median(bench.series[subImage][e].copyMs),
               Median(bench.series[finished][e].copyMs));
    }
    if (!bench.hasFramebuffers) {
        printf("framebuffer peer skipped: the context has no framebuffer-object entry points\n");
    }
    const double startProgram = Median(startUps.program);
    const double startReference = Median(startUps.reference);
    const double rebuildProgram = Median(rebuilds.program);
    const double rebuildReference = Median(rebuilds.reference);
    printf("\n%-34s %9s %9s %7s\n", "ms (median)", "program", "reference", "ratio");
    printf("%-34s %9.1f %9.1f %7.3f\n", "process start to first swap", startProgram, startReference,
           startProgram / startReference);
    printf("%-34s %9.1f %9.1f %7.3f\n", "F1 rebuild to first swap", rebuildProgram,
           rebuildReference, rebuildProgram / rebuildReference);
    const Allocations ofProgram = AllocationsOf(bench, true);
    const Allocations ofReference = AllocationsOf(bench, false);
    printf("\nheap allocations per frame in steady state, every kind, over %llu frames each\n",
           static_cast<unsigned long long>(ofProgram.frames));
    printf("  operator new:                program %.4f, reference %.4f\n",
           PerFrame(ofProgram.newCalls, ofProgram.frames),
           PerFrame(ofReference.newCalls, ofReference.frames));
    if (CAllocationsCounted()) {
        printf("  malloc, calloc and realloc:  program %.4f, reference %.4f (%llu while the "
               "program's window opened)\n",
               PerFrame(ofProgram.cCalls, ofProgram.frames),
               PerFrame(ofReference.cCalls, ofReference.frames),
               static_cast<unsigned long long>(bench.openingCCalls));
    } else {
        printf("  malloc, calloc and realloc:  not counted in this build\n");
    }
    return worstKind;
}

// What each figure of the tables measures, in plain words, before any of them.
void PrintWhatIsMeasured(const Options& options) {
    printf("What is measured, in two 800 x 600 windows (the program's and the reference's), "
           "in turns of %d frames:\n",
           options.frames);
    printf("  %-12s %s\n", "program",
           "the program's own scene and frame code, drawing as vellicor.exe draws");
    printf("  %-12s %s\n", "reference",
           "the same GL work written out plainly: the yardstick the program is held to");
    for (Variant v = empty; v < variantCount; ++v) {
        printf("  %-12s %s\n", v == noRows ? "no rows" : variantNames[v], peerWords[v - empty]);
    }
    printf("Kinds of frame, each drawn by the program and the reference:\n");
    for (const FrameKind& kind : kinds) {
        printf("  %-12s %s\n", kind.name, kind.words);
    }
    printf("A ratio above 1 means the program is faster than the reference.\n");
    if (options.quick) {
        printf("--quick: only a few frames of each, to show that everything runs; its figures "
               "mean nothing.\n");
    }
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
        fprintf(stderr, "usage: frame_bench [--quick] [--rounds N] [--frames N] [--csv FILE]\n");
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
    bench.openingCCalls = CAllocationCount() - cCallsBefore;
    MoveProgramWindow(bench.windows);
    const MachineDescription machine = DescribeMachine();
    PrintMachine(machine);
    if (!OpenReference(&bench.plain, bench.windows.reference.x, bench.windows.reference.y)) {
        fprintf(stderr, "frame_bench: the reference's window did not open\n");
        CloseProgram();
        return 1;
    }
    bench.hasFramebuffers = ReferenceHasFramebuffers();
    PrintWhatIsMeasured(bench.options);
    printf("frame_bench: %d rounds of %d frames per variant and edge\n", bench.options.rounds,
           bench.options.frames);
    bench.progress.Start(edgeCount);
    bench.MeasureFrames();
    Pair rebuilds;
    const bool rebuilt = !bench.stopped && MeasureRebuilds(bench, &rebuilds);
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
    Pair startUps;
    if (!MeasureStartUps(bench.options.startups, &startUps)) {
        fprintf(stderr, "frame_bench: a start-up run failed\n");
        return 1;
    }
    if (!WriteCsv(bench, startUps, rebuilds)) {
        fprintf(stderr, "frame_bench: cannot write %s\n", bench.options.csv.c_str());
        return 1;
    }
    const int worst = PrintSummary(bench, startUps, rebuilds);
    printf("The figures, for a spreadsheet:\n  %s\n", bench.options.csv.c_str());
    printf("program / plain reference frame rate: %.3f for the worst kind (%s)\n",
           FiguresOf(bench, worst).ratio, kinds[worst].name);
    return ReportPage(bench.options.csv, machine) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && strcmp(argv[1], "--startup") == 0) {
        return StartUpChild(argv[2], argv[3]);
    }
    const int code = Run(argc, argv);
    BringConsoleToFront();
    HoldOwnConsole();
    return code;
}
