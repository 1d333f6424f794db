// What the frame benchmark does with its console: lines that fit a Windows console of 80
// columns, and the console brought back in front of the benchmark's window.
#pragma once

#include <cstdio>
#include <string>

// The widest line the benchmark prints: a default console is 80 columns wide and wraps a line
// that fills the last one.
constexpr int consoleColumns = 79;

// Prints text to out, broken at spaces into lines of at most consoleColumns; every line after
// the first starts with indent spaces. A word longer than a line stays whole.
void PrintWrapped(FILE* out, const std::string& text, int indent = 0);

// Whether this process is the only one on its console: it was started by a double click, and
// the console closes with it.
bool OwnsItsConsole();

// Tells a user who double-clicked the benchmark that its window will cover the console, and
// where the progress shows meanwhile.
void SayConsoleWillBeCovered();

// Brings the console window in front of the benchmark's window, where it has one.
void BringConsoleToFront();
