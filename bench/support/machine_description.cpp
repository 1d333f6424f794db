// Reads which OpenGL, Windows and screen a benchmark run measured.
#include "bench/support/machine_description.h"

#include <cstdio>
#include <utility>

#include "bench/support/bench_console.h"
#include "bench/support/software_renderer.h"
#include "common/platform.h"

namespace {

std::string GlString(GLenum name) {
    // glGetString returns null when no context is current, and building a std::string from null is
    // undefined, so a placeholder stands in. It prints like any other value and matches none of
    // the software renderer names.
    const GLubyte* text = glGetString(name);
    return text != nullptr ? reinterpret_cast<const char*>(text) : "(not given)";
}

// The name Windows is sold under, from its version numbers.
const char* ProductName(const OSVERSIONINFOW& v) {
    // Windows 7, 8 and 8.1 all report major version 6 and differ only in the minor number. A minor
    // number without a case leaves the switch and ends at the plain "Windows" below.
    if (v.dwMajorVersion == 6) {
        switch (v.dwMinorVersion) {
        case 1:
            return "Windows 7";
        case 2:
            return "Windows 8";
        case 3:
            return "Windows 8.1";
        }
    }
    if (v.dwMajorVersion == 10) {
        // Windows 11 still reports version 10.0, so only the build number separates the two: 19045
        // gives "Windows 10", 22000 and up "Windows 11".
        return v.dwBuildNumber >= 22000 ? "Windows 11" : "Windows 10";
    }
    return "Windows";
}

// Returns a function of ntdll.dll, or null; looked up at run time, so the exe imports nothing new.
template <typename Function> Function FromNtdll(const char* name) {
    // GetModuleHandleA takes no reference on the module, so there is nothing to free.
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    FARPROC found = ntdll != nullptr ? GetProcAddress(ntdll, name) : nullptr;
    // Nothing checks the cast: Function must match the export's real signature and calling
    // convention. The step through void* keeps compilers from warning about a cast between unlike
    // function types.
    return reinterpret_cast<Function>(reinterpret_cast<void*>(found));
}

// The version as the kernel reports it: GetVersionEx may be told an older one for compatibility.
std::string WindowsVersion() {
    using RtlGetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOW*);
    using WineVersionFunction = const char*(CDECL*)();
    OSVERSIONINFOW v = {};
    // The size has to be set before the call, since it tells the system which form of the
    // structure it is filling.
    v.dwOSVersionInfoSize = sizeof(v);
    const auto rtlGetVersion = FromNtdll<RtlGetVersionFunction>("RtlGetVersion");
    // RtlGetVersion returns an NTSTATUS, where zero means success.
    if (rtlGetVersion == nullptr || rtlGetVersion(&v) != 0) {
        return "Windows (version not given)";
    }
    char text[128];
    snprintf(text, sizeof text, "%s (%lu.%lu, build %lu)", ProductName(v), v.dwMajorVersion,
             v.dwMinorVersion, v.dwBuildNumber);
    std::string windows = text;
    // Only Wine's ntdll.dll exports wine_get_version, so on real Windows the lookup gives null and
    // nothing is added.
    if (const auto wineVersion = FromNtdll<WineVersionFunction>("wine_get_version")) {
        windows += std::string(", under Wine ") + wineVersion();
    }
    return windows;
}

std::string LocalDate() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    char text[32];
    snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u", now.wYear, now.wMonth, now.wDay,
             now.wHour, now.wMinute);
    return text;
}

} // namespace

MachineDescription DescribeMachine() {
    MachineDescription m;
    m.renderer = GlString(GL_RENDERER);
    m.vendor = GlString(GL_VENDOR);
    m.version = GlString(GL_VERSION);
    m.windows = WindowsVersion();
    m.screenWidth = GetSystemMetrics(SM_CXSCREEN);
    m.screenHeight = GetSystemMetrics(SM_CYSCREEN);
    m.date = LocalDate();
    return m;
}

void PrintMachine(const MachineDescription& machine) {
    printf("OpenGL measured, as its driver names itself:\n");
    // The pairs point at the strings inside machine and copy nothing. Each label is padded to 10
    // characters; with the two spaces put before it, values start at column 12, which is also the
    // indent for wrapped lines.
    const std::pair<const char*, const std::string*> lines[] = {{"renderer: ", &machine.renderer},
                                                                {"vendor:   ", &machine.vendor},
                                                                {"version:  ", &machine.version}};
    for (const auto& line : lines) {
        PrintWrapped(stdout, std::string("  ") + line.first + *line.second, 12);
    }
    const std::string note = SoftwareNote(machine.renderer, machine.vendor);
    if (!note.empty()) {
        PrintWrapped(stdout, note);
    }
    char screen[64];
    snprintf(screen, sizeof screen, "; screen %d x %d", machine.screenWidth, machine.screenHeight);
    PrintWrapped(stdout, machine.windows + screen);
}
