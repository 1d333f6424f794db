// Checks and writes the frame benchmark's files.
#include "bench/report/output_files.h"

#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <io.h>

#include "common/platform.h"
#include "bench/support/bench_console.h"

namespace {

// The system's message for an error code, on one line.
std::string SystemMessage(DWORD error) {
    char text[512] = "";
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                   text, sizeof text, nullptr);
    std::string message = text;
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                message.back() == ' ' || message.back() == '.')) {
        message.pop_back();
    }
    if (message.empty()) {
        message = "system error " + std::to_string(error);
    }
    return message;
}

// Opens path with the given creation rule and writes it through write; false, with the
// system's error code, when it cannot be opened or written.
bool WriteTo(const std::string& path, DWORD creation, bool text,
             const std::function<bool(FILE*)>& write, DWORD* error) {
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, creation,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        *error = GetLastError();
        return false;
    }
    const int descriptor =
        _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_WRONLY | (text ? _O_TEXT : _O_BINARY));
    FILE* out = descriptor == -1 ? nullptr : _fdopen(descriptor, text ? "w" : "wb");
    if (out == nullptr) {
        *error = GetLastError();
        if (descriptor == -1) {
            CloseHandle(file);
        } else {
            _close(descriptor);
        }
        DeleteFileA(path.c_str());
        return false;
    }
    const bool written = write(out);
    if (fclose(out) != 0 || !written) {
        *error = ERROR_WRITE_FAULT;
        DeleteFileA(path.c_str());
        return false;
    }
    return true;
}

} // namespace

std::string WhyCannotWrite(const std::string& path) {
    const std::string named = path.substr(0, path.find_last_of("\\/:") + 1);
    // As the user would write it: without a separator at its end, unless it is a drive's root.
    const std::string shown = named.empty() ? "."
                              : named.size() > 1 && (named.back() == '\\' || named.back() == '/') &&
                                      named[named.size() - 2] != ':'
                                  ? named.substr(0, named.size() - 1)
                                  : named;
    // "C:" alone is the drive's current folder; the trial file's name would be put in its root.
    const std::string folder = named.empty() ? "." : named.back() == ':' ? named + "." : named;
    const DWORD folderAttributes = GetFileAttributesA(folder.c_str());
    if (folderAttributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            return "the folder " + shown + " does not exist";
        }
        return "the folder " + shown + " cannot be read (" + SystemMessage(error) + ")";
    }
    if ((folderAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        return shown + " is a file, not a folder";
    }
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return "it is a folder";
    }
    // A file of a name of the system's own choosing, made and removed, shows that the folder
    // takes new files without touching any file of the user's.
    // Wine names a file even where it could not make one, so the file must be there too.
    char trial[MAX_PATH];
    const bool made = GetTempFileNameA(folder.c_str(), "vfb", 0, trial) != 0;
    const DWORD error = GetLastError();
    if (!made || GetFileAttributesA(trial) == INVALID_FILE_ATTRIBUTES) {
        return "the folder " + shown + " takes no new files (" + SystemMessage(error) + ")";
    }
    DeleteFileA(trial);
    return "";
}

std::string WhyCannotRead(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                   ? "there is no such file"
                   : "";
    }
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? "it is a folder, not a file" : "";
}

std::string NameBeside(const std::string& path, const std::string& name) {
    const DWORD size = GetFullPathNameA(path.c_str(), 0, nullptr, nullptr);
    std::string full(size, '\0');
    char* filePart = nullptr;
    const DWORD length = size > 0 ? GetFullPathNameA(path.c_str(), size, &full[0], &filePart) : 0;
    if (length == 0 || length >= size || filePart == nullptr) {
        return path.substr(0, path.find_last_of("\\/:") + 1) + name;
    }
    const std::string file = filePart;
    if (path.size() >= file.size() &&
        path.compare(path.size() - file.size(), file.size(), file) == 0) {
        return path.substr(0, path.size() - file.size()) + name;
    }
    return full.substr(0, length - file.size()) + name;
}

bool Exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string FreeRunName(const std::string& path) {
    const size_t dot = WithExtension(path, "").size();
    for (int n = 0; n <= 1000; ++n) {
        const std::string name =
            n == 0 ? path : path.substr(0, dot) + "-" + std::to_string(n) + path.substr(dot);
        if (!Exists(name) && !Exists(WithExtension(name, ".html"))) {
            return name;
        }
    }
    return path;
}

namespace {

// Writes path, created by the given rule, or else the next free name beside it.
std::string WriteOrNext(const std::string& path, DWORD creation, bool text,
                        const std::function<bool(FILE*)>& write) {
    DWORD error = 0;
    if (WriteTo(path, creation, text, write, &error)) {
        return path;
    }
    PrintWrapped(stdout, "frame_bench: cannot write " + path + ": " + SystemMessage(error) + ".");
    const size_t dot = WithExtension(path, "").size();
    for (int n = 1; n <= 100; ++n) {
        const std::string next = path.substr(0, dot) + "-" + std::to_string(n) + path.substr(dot);
        if (WriteTo(next, CREATE_NEW, text, write, &error)) {
            PrintWrapped(stdout, "It went to the next free name beside it instead: " + next);
            return next;
        }
        // Only a name that is taken or held sends it on to the next one.
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS &&
            error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED) {
            PrintWrapped(stdout, "frame_bench: nor can " + next +
                                     " be written: " + SystemMessage(error) + ".");
            return "";
        }
    }
    PrintWrapped(stdout, "frame_bench: no free name was found beside it.");
    return "";
}

} // namespace

std::string WriteBeside(const std::string& path, bool text,
                        const std::function<bool(FILE*)>& write) {
    return WriteOrNext(path, CREATE_ALWAYS, text, write);
}

std::string WriteNew(const std::string& path, bool text, const std::function<bool(FILE*)>& write) {
    return WriteOrNext(path, CREATE_NEW, text, write);
}
