// Console lines and the console window of the frame benchmark.
#include "bench/support/bench_console.h"

#include "common/platform.h"

void PrintWrapped(FILE* out, const std::string& text, int indent) {
    // The text's own leading spaces start the first line.
    size_t start = text.find_first_not_of(' ');
    std::string line = text.substr(0, start);
    size_t lineStart = line.size();
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        // A run of spaces inside a line is kept: it aligns columns.
        const std::string word = text.substr(start, end - start);
        const bool first = line.size() == lineStart;
        if (!first && line.size() + 1 + word.size() > static_cast<size_t>(consoleColumns)) {
            fprintf(out, "%s\n", line.c_str());
            line.assign(static_cast<size_t>(indent), ' ');
            lineStart = line.size();
            line += word;
        } else {
            line += (first ? "" : " ") + word;
        }
        start = end + 1;
    }
    fprintf(out, "%s\n", line.c_str());
}

bool OwnsItsConsole() {
    DWORD processes[2];
    DWORD mode = 0;
    return GetConsoleProcessList(processes, 2) == 1 &&
           GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode);
}

void SayConsoleWillBeCovered() {
    if (OwnsItsConsole()) {
        PrintWrapped(stdout, "The benchmark's window will cover this one while it runs: its "
                             "title shows the progress, and this console comes back to the "
                             "front when the run ends.");
    }
}

void BringConsoleToFront() {
    // Windows lets a process that owns the foreground give it away; the console is ours.
    if (HWND console = GetConsoleWindow()) {
        SetForegroundWindow(console);
    }
}
