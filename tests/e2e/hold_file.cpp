// Holds a file open without sharing, as a spreadsheet holds the file it shows, so that no other
// program can write it (or read it) meanwhile. Run under the same Wine prefix and server as the
// program under test:
//
//   hold_file FILE RELEASE
//
// opens FILE (creating it if need be), prints "held" once it holds it, and keeps it until the
// file RELEASE exists (two minutes at most). Exit code 1 when FILE cannot be opened.
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: hold_file FILE RELEASE\n");
        return 2;
    }
    const HANDLE file =
        CreateFileA(argv[1], GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        fprintf(stderr, "hold_file: cannot open %s (error %lu)\n", argv[1], GetLastError());
        return 1;
    }
    printf("held\n");
    fflush(stdout);
    for (int i = 0; i < 2400 && GetFileAttributesA(argv[2]) == INVALID_FILE_ATTRIBUTES; ++i) {
        Sleep(50);
    }
    CloseHandle(file);
    return 0;
}
