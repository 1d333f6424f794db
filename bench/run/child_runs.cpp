/*
 * Times how long the program and the reference take to start up or to rebuild their window, one
 * measurement per child process. In the parent, MeasureInChildren calls ChildOnce for the program
 * and then for the reference; ChildOnce starts this executable with --child, waits for it and
 * reads the milliseconds from a temporary file. In the child, ChildRun opens one side, draws a
 * frame, takes the time and writes it to that file. The exit code says whether the number counts:
 * any code but 0 gives the parent -1.
 */
#include "bench/run/child_runs.h"

#include <cstdio>
#include <cstring>

#include "bench/measure/plain_reference.h"
#include "bench/measure/swap_interval.h"
#include "bench/report/run_progress.h"
#include "bench/run/program_frames.h"
#include "common/platform.h"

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
    // A FILETIME counts 100 ns steps in two 32-bit halves. Present counts lie past 2^53, so a
    // double holds them to 16 steps, 1.6 microseconds, which is little beside the clock's own
    // step.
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
    // 10000 steps of 100 ns make a millisecond. If the clock advanced to 250 ms after the creation
    // and the wait for that took 12 ms, the result is 238.
    return (ticks(advanced) - ticks(created)) / 10000.0 - (advancedMs - nowMs);
}

int ChildRun(const char* measurement, const char* which, const char* resultPath,
             const char* title) {
    UseProgramSettings();
    PlainReference plain;
    const bool isProgram = strcmp(which, "program") == 0;
    // Ends with a frame drawn, so a time taken after it includes that frame. Both sides go through
    // the same steps, which keeps their figures comparable.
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
    // A rebuild's clock starts with the window already up, so the process's own start stays out of
    // it. Any other word is measured as a start-up.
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
    // fclose writes out what is still buffered, so a failed write may show only here, and the exit
    // code must carry it.
    return fclose(out) == 0 ? 0 : 1;
}

std::string ExecutablePath() {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    // GetModuleFileNameA returns 0 on failure and the buffer's size when the path was cut short;
    // both give an empty string.
    return std::string(path, length < MAX_PATH ? length : 0);
}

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
    // A rebuild child leaves the flag set; the first start-up child uses it up, so those after it
    // measure normally.
    const bool fail = failNextChild && strcmp(measurement, "startup") == 0;
    failNextChild = failNextChild && !fail;
    // The path runs through the temporary file as if it were a folder, so the child's fopen fails
    // and ChildRun returns 1.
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

bool MeasureInChildren(const char* measurement, int runs, Pair* into) {
    const bool startUp = strcmp(measurement, "startup") == 0;
    for (int i = 0; i < runs; ++i) {
        const double programMs =
            ChildOnce(measurement, "program", ChildRunTitle(startUp, 2 * i + 1, 2 * runs));
        const double referenceMs =
            ChildOnce(measurement, "reference", ChildRunTitle(startUp, 2 * i + 2, 2 * runs));
        // Checked before either is stored, so program and reference keep equal lengths; pairs from
        // earlier runs stay in into.
        if (programMs < 0 || referenceMs < 0) {
            return false;
        }
        into->program.push_back(programMs);
        into->reference.push_back(referenceMs);
    }
    return true;
}
