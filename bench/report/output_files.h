// The frame benchmark's files, the CSV and the page: checked before a run, so that no run is
// measured only to be refused at its end, and written after it so that nothing measured is
// lost and no earlier file is written over: where a file cannot be written, or is there
// already, the next free name beside it takes its place.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

// Why no file can be written at path, in words, or empty when one can: its folder is missing
// or takes no new files, or path is itself a folder.
std::string WhyCannotWrite(const std::string& path);

// Why the file at path cannot be read as one, in words ("there is no such file", "it is a folder,
// not a file"), or empty when it is a file.
std::string WhyCannotRead(const std::string& path);

// The first of path, NAME-1.EXT, NAME-2.EXT, ... (NAME.EXT being path) at which neither a file
// nor its page (the same name with .html) exists yet, so that a run writes over neither; path
// itself when no free one is found among the first thousand.
std::string FreeRunName(const std::string& path);

// The file called name in the folder of the file at path, written as path is, so that it reads
// as the user typed it and resolves where path does: "runs/b.csv" gives "runs/compare.html",
// "C:b.csv" (the current folder of drive C) "C:compare.html", "\\server\share\b.csv"
// "\\server\share\compare.html". Where the system reads path's file name otherwise than it
// stands at its end, the full path of that folder.
std::string NameBeside(const std::string& path, const std::string& name);

// Whether a file or folder exists at path.
bool Exists(const std::string& path);

// Writes a file through write, text or binary, at path. Where path cannot be opened, says why in
// the system's words and writes to the next free name beside it (NAME-1.EXT, NAME-2.EXT, ...)
// instead. Returns the path written, or empty, after saying why, when none could be.
std::string WriteBeside(const std::string& path, bool text,
                        const std::function<bool(FILE*)>& write);

// As WriteBeside, but never writes over a file: one that exists at path sends it to the next
// free name beside it too.
std::string WriteNew(const std::string& path, bool text, const std::function<bool(FILE*)>& write);

// The path with the extension of its file name (from the last dot on, if any) replaced by
// extension: "results\run1.csv" with ".html" is "results\run1.html".
inline std::string WithExtension(const std::string& path, const std::string& extension) {
    const size_t name = path.find_last_of("\\/:") + 1; // 0 when there is no folder
    const size_t dot = path.find_last_of('.');
    return path.substr(0, dot != std::string::npos && dot >= name ? dot : path.size()) + extension;
}
