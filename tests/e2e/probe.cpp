// Reads the top-level windows of a running program back, for the end-to-end tests. Run under the
// same Wine prefix and server as the program; it prints one line per window, in UTF-8:
//
//   probe list [DESKTOP]        every visible top-level window (of the named desktop, when given)
//   probe wait CAPTION SECONDS [DESKTOP]
//                               waits until a window of that caption exists, then lists it;
//                               exit code 1 when it never appears
//   probe gone CAPTION SECONDS [DESKTOP]
//                               waits until no window of that caption is left; 1 if one stays
//   probe press CAPTION BUTTON  clicks the button of that text in the dialog of that caption
//   probe mode                  prints the current display mode: width height bits
//   probe foreground            lists the foreground window
//   probe run EXE [ARG...]      runs EXE with the arguments, waits for it and prints its exit
//                               code (so that a program inside a virtual desktop still reports
//                               one)
//   probe client CAPTION W H    sizes the window of that caption to a client area of W x H
//   probe show CAPTION minimize|restore
//                               minimises or restores the window of that caption
//   probe key CAPTION VK down|up
//                               posts a key's message (virtual-key code VK, decimal) to the
//                               window of that caption, whatever has the focus or is minimised
//   probe usage EXENAME [DESKTOP]
//                               prints the working set and private bytes (KB), the GDI and USER
//                               object counts, the handle count and the top-level windows (of the
//                               desktop, when given) of the running process of that file name:
//                               memory=KB private=KB gdi=N user=N handles=N windows=N
//
// A line: hwnd=0x... class="..." caption="..." style=0x... exstyle=0x... rect=L,T,R,B
// client=W,H at=X,Y, and for dialogs text="..." buttons="A|B" owner="caption of the owner"
// icon="error|exclamation|question|information|none|unknown" (the system icon that the dialog
// shows, told by its pixels on the screen; unknown when they match none of them).

#include <windows.h>

#include <psapi.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string Utf8(const std::wstring& wide) {
    if (wide.empty()) {
        return std::string();
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), static_cast<int>(wide.size()), &text[0], size,
                        nullptr, nullptr);
    return text;
}

std::wstring Wide(const char* utf8) {
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    std::wstring text(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, &text[0], size);
    text.resize(static_cast<size_t>(size > 0 ? size - 1 : 0));
    return text;
}

std::wstring WindowText(HWND window) {
    wchar_t buffer[1024] = {};
    GetWindowTextW(window, buffer, 1024);
    return buffer;
}

std::wstring ClassOf(HWND window) {
    wchar_t buffer[256] = {};
    GetClassNameW(window, buffer, 256);
    return buffer;
}

struct Search {
    std::vector<HWND> windows;
    bool anyVisibility;
};

BOOL CALLBACK Collect(HWND window, LPARAM data) {
    Search* search = reinterpret_cast<Search*>(data);
    // Windows of another desktop report themselves as hidden; there every window is listed.
    if (search->anyVisibility || IsWindowVisible(window)) {
        search->windows.push_back(window);
    }
    return TRUE;
}

std::vector<HWND> TopLevelWindows(const char* desktopName) {
    Search search = {{}, desktopName != nullptr};
    if (desktopName == nullptr) {
        EnumWindows(Collect, reinterpret_cast<LPARAM>(&search));
        return search.windows;
    }
    HDESK desktop = OpenDesktopA(desktopName, 0, FALSE, DESKTOP_READOBJECTS | DESKTOP_ENUMERATE);
    if (desktop != nullptr) {
        EnumDesktopWindows(desktop, Collect, reinterpret_cast<LPARAM>(&search));
        CloseDesktop(desktop);
    }
    return search.windows;
}

// A button's text without the "&" that marks its access key.
std::wstring WithoutAccelerator(const std::wstring& text) {
    std::wstring plain;
    for (wchar_t c : text) {
        if (c != L'&') {
            plain += c;
        }
    }
    return plain;
}

struct Children {
    std::wstring text;
    std::vector<std::wstring> buttons;
};

BOOL CALLBACK CollectChild(HWND child, LPARAM data) {
    Children* children = reinterpret_cast<Children*>(data);
    const std::wstring className = ClassOf(child);
    if (_wcsicmp(className.c_str(), L"Static") == 0) {
        const std::wstring text = WindowText(child);
        if (!text.empty()) {
            children->text += text;
        }
    } else if (_wcsicmp(className.c_str(), L"Button") == 0) {
        children->buttons.push_back(WindowText(child));
    }
    return TRUE;
}

BOOL CALLBACK FindIconControl(HWND child, LPARAM data) {
    if (_wcsicmp(ClassOf(child).c_str(), L"Static") == 0 &&
        (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
        *reinterpret_cast<HWND*>(data) = child;
        return FALSE;
    }
    return TRUE;
}

// The colours of a width x height area of source at x, y, row by row.
std::vector<COLORREF> Pixels(HDC source, int x, int y, int width, int height) {
    HDC memory = CreateCompatibleDC(source);
    HBITMAP bitmap = CreateCompatibleBitmap(source, width, height);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, source, x, y, SRCCOPY);
    std::vector<COLORREF> pixels;
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            pixels.push_back(GetPixel(memory, column, row));
        }
    }
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    return pixels;
}

// The colours of icon drawn at width x height over a background of one colour.
std::vector<COLORREF> IconPixels(HICON icon, int width, int height, COLORREF background) {
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    HBRUSH brush = CreateSolidBrush(background);
    RECT area = {0, 0, width, height};
    FillRect(memory, &area, brush);
    DeleteObject(brush);
    DrawIconEx(memory, 0, 0, icon, width, height, 0, nullptr, DI_NORMAL);
    std::vector<COLORREF> pixels = Pixels(memory, 0, 0, width, height);
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

// True when every opaque pixel of icon (the same over black and over white) is on the screen.
bool IconShown(HICON icon, const std::vector<COLORREF>& screen, int width, int height) {
    const std::vector<COLORREF> overBlack = IconPixels(icon, width, height, RGB(0, 0, 0));
    const std::vector<COLORREF> overWhite = IconPixels(icon, width, height, RGB(255, 255, 255));
    size_t opaque = 0;
    for (size_t i = 0; i < screen.size(); ++i) {
        if (overBlack[i] == overWhite[i]) {
            ++opaque;
            if (overBlack[i] != screen[i]) {
                return false;
            }
        }
    }
    return opaque > 0;
}

// Until when IconOf may look again (GetTickCount): the end of a wait's own limit, so that a
// wait of limit 0 looks once, or three seconds from the start for the other commands.
DWORD iconDeadline = GetTickCount() + 3000;

// The system icon that the dialog shows. The handle of another process's icon cannot be read
// here, so its pixels on the screen are compared with each system icon drawn by this process;
// a dialog just shown may not be painted yet, so that is tried again until iconDeadline.
std::string IconOf(HWND dialog) {
    HWND control = nullptr;
    EnumChildWindows(dialog, FindIconControl, reinterpret_cast<LPARAM>(&control));
    if (control == nullptr || SendMessageW(control, STM_GETICON, 0, 0) == 0) {
        return "none";
    }
    const struct {
        const char* name;
        LPCSTR id;
    } icons[] = {{"error", IDI_HAND},
                 {"exclamation", IDI_EXCLAMATION},
                 {"question", IDI_QUESTION},
                 {"information", IDI_ASTERISK}};
    RECT area = {};
    GetWindowRect(control, &area);
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    for (;;) {
        HDC screen = GetDC(nullptr);
        const std::vector<COLORREF> shown = Pixels(screen, area.left, area.top, width, height);
        ReleaseDC(nullptr, screen);
        for (const auto& icon : icons) {
            if (IconShown(LoadIconA(nullptr, icon.id), shown, width, height)) {
                return icon.name;
            }
        }
        if (static_cast<LONG>(GetTickCount() - iconDeadline) >= 0) {
            return "unknown";
        }
        Sleep(50);
    }
}

// Escapes a line break and a quote so that one window stays on one line.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

void Describe(HWND window) {
    RECT outer = {};
    RECT client = {};
    POINT origin = {0, 0};
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    ClientToScreen(window, &origin);
    std::string line;
    char number[160];
    snprintf(number, sizeof(number), "hwnd=%p", static_cast<void*>(window));
    line += number;
    line += " class=" + Quoted(Utf8(ClassOf(window)));
    line += " caption=" + Quoted(Utf8(WindowText(window)));
    snprintf(number, sizeof(number), " style=0x%08lx exstyle=0x%08lx rect=%ld,%ld,%ld,%ld",
             static_cast<unsigned long>(GetWindowLongW(window, GWL_STYLE)),
             static_cast<unsigned long>(GetWindowLongW(window, GWL_EXSTYLE)), outer.left, outer.top,
             outer.right, outer.bottom);
    line += number;
    snprintf(number, sizeof(number), " client=%ld,%ld at=%ld,%ld", client.right, client.bottom,
             origin.x, origin.y);
    line += number;
    if (ClassOf(window) == L"#32770") {
        Children children;
        EnumChildWindows(window, CollectChild, reinterpret_cast<LPARAM>(&children));
        line += " text=" + Quoted(Utf8(children.text));
        std::string buttons;
        for (const std::wstring& button : children.buttons) {
            buttons += (buttons.empty() ? "" : "|") + Utf8(WithoutAccelerator(button));
        }
        line += " buttons=" + Quoted(buttons);
        HWND owner = GetWindow(window, GW_OWNER);
        line += " owner=" + Quoted(owner != nullptr ? Utf8(WindowText(owner)) : std::string());
        line += " icon=" + Quoted(IconOf(window));
    }
    printf("%s\n", line.c_str());
}

std::vector<HWND> WithCaption(const char* caption, const char* desktop) {
    const std::wstring wanted = Wide(caption);
    std::vector<HWND> found;
    for (HWND window : TopLevelWindows(desktop)) {
        if (WindowText(window) == wanted) {
            found.push_back(window);
        }
    }
    return found;
}

BOOL CALLBACK FindButton(HWND child, LPARAM data) {
    auto* search = reinterpret_cast<std::pair<std::wstring, HWND>*>(data);
    if (_wcsicmp(ClassOf(child).c_str(), L"Button") == 0) {
        if (WithoutAccelerator(WindowText(child)) == search->first) {
            search->second = child;
            return FALSE;
        }
    }
    return TRUE;
}

// The id of a running process of that file name (case ignored), or 0.
DWORD ProcessNamed(const char* name) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) {
        return 0;
    }
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof(entry);
    DWORD id = 0;
    for (BOOL more = Process32First(snapshot, &entry); more && id == 0;
         more = Process32Next(snapshot, &entry)) {
        if (_stricmp(entry.szExeFile, name) == 0) {
            id = entry.th32ProcessID;
        }
    }
    CloseHandle(snapshot);
    return id;
}

int PrintUsage(const char* name, const char* desktop) {
    const DWORD id = ProcessNamed(name);
    HANDLE process =
        id != 0 ? OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, id) : nullptr;
    if (process == nullptr) {
        return 1;
    }
    PROCESS_MEMORY_COUNTERS_EX memory = {};
    memory.cb = sizeof(memory);
    GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory),
                         sizeof(memory));
    DWORD handles = 0;
    GetProcessHandleCount(process, &handles);
    int windows = 0;
    for (HWND window : TopLevelWindows(desktop)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        windows += owner == id;
    }
    printf("memory=%lu private=%lu gdi=%lu user=%lu handles=%lu windows=%d\n",
           static_cast<unsigned long>(memory.WorkingSetSize / 1024),
           static_cast<unsigned long>(memory.PrivateUsage / 1024),
           static_cast<unsigned long>(GetGuiResources(process, GR_GDIOBJECTS)),
           static_cast<unsigned long>(GetGuiResources(process, GR_USEROBJECTS)),
           static_cast<unsigned long>(handles), windows);
    CloseHandle(process);
    return 0;
}

int Usage() {
    fprintf(stderr, "usage: probe list [DESKTOP] | wait CAPTION SECONDS [DESKTOP] | "
                    "gone CAPTION SECONDS [DESKTOP] | press CAPTION BUTTON | mode | run EXE | "
                    "client CAPTION W H | show CAPTION minimize|restore | key CAPTION VK down|up | "
                    "usage EXENAME [DESKTOP]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return Usage();
    }
    const std::string command = argv[1];
    if (command == "list") {
        for (HWND window : TopLevelWindows(argc > 2 ? argv[2] : nullptr)) {
            Describe(window);
        }
        return 0;
    }
    if ((command == "wait" || command == "gone") && argc >= 4) {
        const char* desktop = argc > 4 ? argv[4] : nullptr;
        const DWORD limit = static_cast<DWORD>(atof(argv[3]) * 1000);
        const DWORD start = GetTickCount();
        iconDeadline = start + limit;
        for (;;) {
            const std::vector<HWND> found = WithCaption(argv[2], desktop);
            if (command == "wait" && !found.empty()) {
                for (HWND window : found) {
                    Describe(window);
                }
                return 0;
            }
            if (command == "gone" && found.empty()) {
                return 0;
            }
            if (GetTickCount() - start > limit) {
                return 1;
            }
            Sleep(50);
        }
    }
    if (command == "press" && argc == 4) {
        for (HWND window : WithCaption(argv[2], nullptr)) {
            std::pair<std::wstring, HWND> search(Wide(argv[3]), nullptr);
            EnumChildWindows(window, FindButton, reinterpret_cast<LPARAM>(&search));
            if (search.second != nullptr) {
                // The command a click on the button sends, without depending on focus or capture.
                const int id = GetDlgCtrlID(search.second);
                PostMessageW(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                             reinterpret_cast<LPARAM>(search.second));
                return 0;
            }
        }
        return 1;
    }
    if (command == "foreground") {
        HWND window = GetForegroundWindow();
        if (window == nullptr) {
            return 1;
        }
        Describe(window);
        return 0;
    }
    if (command == "mode") {
        DEVMODEA mode = {};
        mode.dmSize = sizeof(mode);
        if (!EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode)) {
            return 1;
        }
        printf("%lu %lu %lu\n", mode.dmPelsWidth, mode.dmPelsHeight, mode.dmBitsPerPel);
        return 0;
    }
    if (command == "client" && argc == 5) {
        for (HWND window : WithCaption(argv[2], nullptr)) {
            RECT outer = {0, 0, atoi(argv[3]), atoi(argv[4])};
            AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)), FALSE,
                               static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE)));
            return SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left,
                                outer.bottom - outer.top, SWP_NOMOVE | SWP_NOZORDER)
                       ? 0
                       : 1;
        }
        return 1;
    }
    if (command == "show" && argc == 4) {
        const std::string how = argv[3];
        for (HWND window : WithCaption(argv[2], nullptr)) {
            // Posted as the system menu's command, as a click on the caption's buttons sends it.
            PostMessageW(window, WM_SYSCOMMAND, how == "minimize" ? SC_MINIMIZE : SC_RESTORE, 0);
            return 0;
        }
        return 1;
    }
    if (command == "key" && argc == 5) {
        const bool down = std::string(argv[4]) == "down";
        for (HWND window : WithCaption(argv[2], nullptr)) {
            // A repeat count of 1; a release also has its previous-state and transition bits.
            const LPARAM flags = down ? 1 : static_cast<LPARAM>(0xC0000001u);
            PostMessageW(window, down ? WM_KEYDOWN : WM_KEYUP, static_cast<WPARAM>(atoi(argv[3])),
                         flags);
            return 0;
        }
        return 1;
    }
    if (command == "usage" && (argc == 3 || argc == 4)) {
        return PrintUsage(argv[2], argc == 4 ? argv[3] : nullptr);
    }
    if (command == "run" && argc >= 3) {
        std::string line = std::string("\"") + argv[2] + "\"";
        for (int i = 3; i < argc; ++i) {
            line += std::string(" \"") + argv[i] + "\"";
        }
        STARTUPINFOA startup = {};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION process = {};
        if (!CreateProcessA(argv[2], &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                            &startup, &process)) {
            return 1;
        }
        WaitForSingleObject(process.hProcess, INFINITE);
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        printf("%lu\n", code);
        return 0;
    }
    return Usage();
}
