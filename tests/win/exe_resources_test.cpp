// The built vellicor.exe's manifest and version information, read back with the Windows API: the
// manifest as text and as Wine's loader understands it, the version through the version API.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "version.h"

namespace {

const char exePath[] = VELLICOR_EXE;

// The exe mapped as data, never run.
struct ExeData {
    HMODULE module = LoadLibraryExA(exePath, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ~ExeData() {
        if (module != nullptr) {
            FreeLibrary(module);
        }
    }
};

// The text of manifest resource 1, or nothing when there is none.
std::string ManifestText(HMODULE module) {
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24)); // RT_MANIFEST
    if (found == nullptr) {
        return std::string();
    }
    HGLOBAL loaded = LoadResource(module, found);
    const char* bytes = static_cast<const char*>(LockResource(loaded));
    return bytes != nullptr ? std::string(bytes, SizeofResource(module, found)) : std::string();
}

// The activation context the loader builds from the exe's manifest, as at the program's start.
struct ExeContext {
    HANDLE handle = INVALID_HANDLE_VALUE;
    ExeContext() {
        ACTCTXA request = {};
        request.cbSize = sizeof request;
        request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
        request.lpSource = exePath;
        request.lpResourceName = MAKEINTRESOURCEA(1);
        handle = CreateActCtxA(&request);
    }
    ~ExeContext() {
        if (handle != INVALID_HANDLE_VALUE) {
            ReleaseActCtx(handle);
        }
    }
    // A windowsSettings value of the manifest, empty when it has none.
    std::wstring Setting(const wchar_t* space, const wchar_t* name) const {
        wchar_t value[64] = {};
        SIZE_T written = 0;
        if (!QueryActCtxSettingsW(0, handle, space, name, value, 64, &written)) {
            return std::wstring();
        }
        return value;
    }
    std::vector<BYTE> Query(ULONG what) const {
        std::vector<BYTE> buffer(4096);
        SIZE_T written = 0;
        if (!QueryActCtxW(0, handle, nullptr, what, buffer.data(), buffer.size(), &written)) {
            buffer.clear();
        }
        return buffer;
    }
};

TEST(ExeManifest, IsEmbeddedAsResourceOne) {
    ExeData exe;
    ASSERT_NE(exe.module, nullptr) << exePath;
    const std::string text = ManifestText(exe.module);
    ASSERT_FALSE(text.empty()) << "no RT_MANIFEST resource 1 in " << exePath;
    EXPECT_EQ(text.rfind("<?xml", 0), 0u) << text;
    for (const char* entry : {
             "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
             "publicKeyToken=\"6595b64144ccf1df\"",
             "<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>",
         }) {
        EXPECT_NE(text.find(entry), std::string::npos) << "the manifest lacks " << entry;
    }
}

TEST(ExeManifest, AsksForPerMonitorV2DpiAwarenessWithTheOlderFallback) {
    ExeContext context;
    ASSERT_NE(context.handle, INVALID_HANDLE_VALUE) << "manifest not accepted: " << GetLastError();
    EXPECT_EQ(
        context.Setting(L"http://schemas.microsoft.com/SMI/2016/WindowsSettings", L"dpiAwareness"),
        L"PerMonitorV2")
        << "dpiAwareness";
    EXPECT_EQ(
        context.Setting(L"http://schemas.microsoft.com/SMI/2005/WindowsSettings", L"dpiAware"),
        L"true/pm")
        << "dpiAware";
}

TEST(ExeManifest, RunsAsInvoker) {
    ExeContext context;
    const std::vector<BYTE> info = context.Query(RunlevelInformationInActivationContext);
    ASSERT_FALSE(info.empty());
    const auto* level =
        reinterpret_cast<const ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION*>(info.data());
    EXPECT_EQ(level->RunLevel, ACTCTX_RUN_LEVEL_AS_INVOKER) << "execution level";
}

// An entry of the supported systems as Windows reports it, in the current layout: each has a
// highest tested version after its type, which older headers lack.
struct CompatibilityElement {
    GUID id;
    DWORD type;
    ULONGLONG maxVersionTested;
};
struct CompatibilityList {
    DWORD count;
    CompatibilityElement elements[8];
};

TEST(ExeManifest, SupportsWindows7To11) {
    const struct {
        const char* name;
        GUID id;
    } wanted[] = {
        {"Windows 7",
         {0x35138b9a, 0x5d96, 0x4fbd, {0x8e, 0x2d, 0xa2, 0x44, 0x02, 0x25, 0xf9, 0x3a}}},
        {"Windows 8",
         {0x4a2f28e3, 0x53b9, 0x4441, {0xba, 0x9c, 0xd6, 0x9d, 0x4a, 0x4a, 0x6e, 0x38}}},
        {"Windows 8.1",
         {0x1f676c76, 0x80e1, 0x4239, {0x95, 0xbb, 0x83, 0xd0, 0xf6, 0xd0, 0xda, 0x78}}},
        {"Windows 10 and 11",
         {0x8e0f7a12, 0xbfb3, 0x4fe8, {0xb9, 0xa5, 0x48, 0xfd, 0x50, 0xa1, 0x5a, 0x9a}}},
    };
    ExeContext context;
    const std::vector<BYTE> info = context.Query(CompatibilityInformationInActivationContext);
    ASSERT_FALSE(info.empty());
    CompatibilityList list = {};
    memcpy(&list, info.data(), std::min(info.size(), sizeof list));
    EXPECT_EQ(list.count, 4u) << "supported systems";
    for (const auto& os : wanted) {
        bool listed = false;
        for (DWORD i = 0; i < list.count && i < 8; ++i) {
            listed |= list.elements[i].type == ACTCTX_COMPATIBILITY_ELEMENT_TYPE_OS &&
                      IsEqualGUID(list.elements[i].id, os.id);
        }
        EXPECT_TRUE(listed) << os.name << " is not among the supported systems";
    }
}

TEST(ExeManifest, BringsCommonControlsVersion6) {
    ExeContext context;
    ULONG_PTR cookie = 0;
    ASSERT_TRUE(ActivateActCtx(context.handle, &cookie));
    HMODULE controls = LoadLibraryA("comctl32.dll");
    char path[MAX_PATH] = {};
    GetModuleFileNameA(controls, path, MAX_PATH);
    FreeLibrary(controls);
    DeactivateActCtx(0, cookie);
    // The loader takes it from the side-by-side assembly of version 6, not from system32.
    std::string found = path;
    for (char& c : found) {
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    }
    EXPECT_NE(found.find("microsoft.windows.common-controls_6595b64144ccf1df_6.0."),
              std::string::npos)
        << "common controls under the exe's manifest come from " << path;
}

// A string of the version information's US English, Unicode block.
std::string VersionString(const std::vector<char>& block, const char* name) {
    void* value = nullptr;
    UINT length = 0;
    const std::string path = std::string("\\StringFileInfo\\040904B0\\") + name;
    if (!VerQueryValueA(block.data(), path.c_str(), &value, &length) || length == 0) {
        return "(none)";
    }
    return static_cast<const char*>(value);
}

TEST(ExeVersion, NamesTheProductItsMakersAndTheBuildsVersion) {
    const DWORD size = GetFileVersionInfoSizeA(exePath, nullptr);
    ASSERT_GT(size, 0u) << "no version information in " << exePath;
    std::vector<char> block(size);
    ASSERT_TRUE(GetFileVersionInfoA(exePath, 0, size, block.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    const DWORD high = MAKELONG(VELLICOR_VERSION_MINOR, VELLICOR_VERSION_MAJOR);
    const DWORD low = MAKELONG(0, VELLICOR_VERSION_PATCH);
    EXPECT_EQ(fixed->dwFileVersionMS, high) << "file version";
    EXPECT_EQ(fixed->dwFileVersionLS, low) << "file version";
    EXPECT_EQ(fixed->dwProductVersionMS, high) << "product version";
    EXPECT_EQ(fixed->dwProductVersionLS, low) << "product version";
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

    const struct {
        const char* name;
        const char* value;
    } strings[] = {
        {"ProductName", "Vellicor"},
        {"FileDescription", "Vellicor OpenGL texture copy demo"},
        {"FileVersion", VELLICOR_VERSION_TEXT},
        {"ProductVersion", VELLICOR_VERSION_TEXT},
        {"CompanyName", "the Vellicor developers"},
        {"LegalCopyright", "Copyright (C) 2026 the Vellicor developers"},
        {"OriginalFilename", "vellicor.exe"},
    };
    for (const auto& entry : strings) {
        EXPECT_EQ(VersionString(block, entry.name), entry.value) << entry.name;
    }
}

} // namespace
