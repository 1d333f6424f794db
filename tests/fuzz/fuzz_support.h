// Shared by the fuzzers: a check that names the behaviour it guards, and, for code that reads a
// file, one scratch file of the process (named by its id, so that parallel jobs do not share it).
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// Ends the run with a report naming the behaviour when it does not hold; libFuzzer then keeps the
// input as a crash.
inline void FuzzCheck(bool holds, const char* behaviour) {
    if (!holds) {
        fprintf(stderr, "fuzz check failed: %s\n", behaviour);
        abort();
    }
}

// Writes the input to the scratch file and returns its path; aborts when it cannot.
inline const char* WriteScratchFile(const uint8_t* data, size_t size, const char* name) {
    static std::string path;
    if (path.empty()) {
        // Memory-backed where there is one: a file a run is mostly the disk's time otherwise.
        const char* folder = getenv("TMPDIR");
        if (folder == nullptr) {
            folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        }
        path = std::string(folder) + "/vellicor-" + name + "-" + std::to_string(getpid());
        atexit([] { remove(path.c_str()); });
    }
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr || fwrite(data, 1, size, file) != size || fclose(file) != 0) {
        abort();
    }
    return path.c_str();
}
