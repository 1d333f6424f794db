// The built exes' manifest, version information and icon, read back with the Windows API: the
// manifest as text and as Wine's loader understands it, the version through the version API, the
// icon's images as the icon functions make them. vellicor.exe and frame_bench.exe carry the same
// resources, each with its own description and file name.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "app/resource.h"
#include "tests/win/icon_pixels.h"
#include "version.h"

namespace {

struct Exe {
    const char* name; // the file name without ".exe", as InternalName holds it
    const char* path;
    const char* description;
};

const Exe exes[] = {
    {"vellicor", VELLICOR_EXE, "Vellicor OpenGL texture copy demo"},
    {"frame_bench", FRAME_BENCH_EXE, "Vellicor frame benchmark"},
};

// Shown for a test's parameter.
void PrintTo(const Exe& exe, std::ostream* out) {
    *out << exe.name << ".exe";
}

// Every test below runs on each exe, named for it.
class ExeTest : public testing::TestWithParam<Exe> {
  protected:
    const char* exePath = GetParam().path;
};
using ExeManifest = ExeTest;
using ExeVersion = ExeTest;
using ExeIcon = ExeTest;
std::string ExeName(const testing::TestParamInfo<Exe>& info) {
    return info.param.name;
}
INSTANTIATE_TEST_SUITE_P(Exes, ExeManifest, testing::ValuesIn(exes), ExeName);
INSTANTIATE_TEST_SUITE_P(Exes, ExeVersion, testing::ValuesIn(exes), ExeName);
INSTANTIATE_TEST_SUITE_P(Exes, ExeIcon, testing::ValuesIn(exes), ExeName);

// The exe mapped as data, never run.
struct ExeData {
    HMODULE module;
    explicit ExeData(const char* path)
        : module(LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE)) {}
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
    explicit ExeContext(const char* path) {
        ACTCTXA request = {};
        request.cbSize = sizeof request;
        request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
        request.lpSource = path;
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

TEST_P(ExeManifest, IsEmbeddedAsResourceOne) {
    ExeData exe(exePath);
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

TEST_P(ExeManifest, AsksForPerMonitorV2DpiAwarenessWithTheOlderFallback) {
    ExeContext context(exePath);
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

TEST_P(ExeManifest, RunsAsInvoker) {
    ExeContext context(exePath);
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

TEST_P(ExeManifest, SupportsWindows7To11) {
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
    ExeContext context(exePath);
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

TEST_P(ExeManifest, BringsCommonControlsVersion6) {
    ExeContext context(exePath);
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

TEST_P(ExeVersion, NamesTheProductItsMakersAndTheBuildsVersion) {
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

    const std::string originalFilename = std::string(GetParam().name) + ".exe";
    const struct {
        const char* name;
        const char* value;
    } strings[] = {
        {"ProductName", "Vellicor"},
        {"FileDescription", GetParam().description},
        {"FileVersion", VELLICOR_VERSION_TEXT},
        {"ProductVersion", VELLICOR_VERSION_TEXT},
        {"CompanyName", "the Vellicor developers"},
        {"LegalCopyright", "Copyright (C) 2026 the Vellicor developers"},
        {"InternalName", GetParam().name},
        {"OriginalFilename", originalFilename.c_str()},
    };
    for (const auto& entry : strings) {
        EXPECT_EQ(VersionString(block, entry.name), entry.value) << entry.name;
    }
}

#pragma pack(push, 2)
// An entry of an icon group resource (RT_GROUP_ICON): one image and the RT_ICON that holds it.
struct IconGroupEntry {
    BYTE width; // 0 for 256
    BYTE height;
    BYTE colourCount; // 0 for 256 colours and more
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

// The entries of icon group 103, or none when it is missing or malformed.
std::vector<IconGroupEntry> IconGroup(HMODULE module) {
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(IDI_VELLICOR), MAKEINTRESOURCEA(14));
    if (found == nullptr) {
        return {};
    }
    const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
    const DWORD size = SizeofResource(module, found);
    WORD header[3] = {}; // reserved, type (1: icon), count
    if (bytes == nullptr || size < sizeof header) {
        return {};
    }
    memcpy(header, bytes, sizeof header);
    if (header[1] != 1 || size < sizeof header + header[2] * sizeof(IconGroupEntry)) {
        return {};
    }
    std::vector<IconGroupEntry> entries(header[2]);
    memcpy(entries.data(), bytes + sizeof header, entries.size() * sizeof(IconGroupEntry));
    return entries;
}

// The images icon 103 holds: the two 32x32 ones that the program's icon must have (16 and 256
// colours) and the sizes Windows shows elsewhere, 256x256 stored as PNG.
const struct IconImage {
    int edge;
    int bits;
    int colours; // the group entry's colour count
    bool png;
} iconImages[] = {
    {16, 32, 0, false}, {32, 4, 16, false}, {32, 8, 0, false},
    {48, 32, 0, false}, {256, 32, 0, true},
};

TEST_P(ExeIcon, HoldsEverySizeAndDepthWithTransparentPixelsInEachMask) {
    ExeData exe(exePath);
    ASSERT_NE(exe.module, nullptr) << exePath;
    const std::vector<IconGroupEntry> group = IconGroup(exe.module);
    ASSERT_FALSE(group.empty()) << "no icon group " << IDI_VELLICOR << " in " << exePath;
    EXPECT_EQ(group.size(), std::size(iconImages)) << "images in icon " << IDI_VELLICOR;
    for (const IconImage& wanted : iconImages) {
        const std::string image = std::string(GetParam().name) + ".exe, icon image " +
                                  std::to_string(wanted.edge) + "x" + std::to_string(wanted.edge) +
                                  " at " + std::to_string(wanted.bits) + " bits";
        const auto entry = std::find_if(group.begin(), group.end(), [&](const IconGroupEntry& e) {
            return (e.width == 0 ? 256 : e.width) == wanted.edge &&
                   (e.height == 0 ? 256 : e.height) == wanted.edge && e.bitCount == wanted.bits;
        });
        if (entry == group.end()) {
            ADD_FAILURE() << image << ": missing";
            continue;
        }
        EXPECT_EQ(entry->colourCount, wanted.colours) << image << ": colour count";
        HRSRC found = FindResourceA(exe.module, MAKEINTRESOURCEA(entry->id), MAKEINTRESOURCEA(3));
        ASSERT_NE(found, nullptr) << image << ": no icon resource " << entry->id;
        const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(exe.module, found)));
        const DWORD size = SizeofResource(exe.module, found);
        ASSERT_GE(size, sizeof(BITMAPINFOHEADER)) << image;

        // Stored as PNG, or as a bitmap of the entry's size and depth over its mask.
        const bool png = memcmp(bytes, "\x89PNG\r\n\x1a\n", 8) == 0;
        EXPECT_EQ(png, wanted.png) << image << ": stored as PNG";
        if (!png) {
            BITMAPINFOHEADER header;
            memcpy(&header, bytes, sizeof header);
            EXPECT_EQ(header.biWidth, wanted.edge) << image;
            EXPECT_EQ(header.biHeight, 2 * wanted.edge) << image << ": colours and mask";
            EXPECT_EQ(header.biBitCount, wanted.bits) << image;
            if (wanted.bits <= 8) {
                const DWORD palette = header.biClrUsed != 0 ? header.biClrUsed : 1u << wanted.bits;
                EXPECT_EQ(palette, 1u << wanted.bits) << image << ": palette entries";
            }
        }

        // Transparent around the globe, opaque in its middle. Where a picture without alpha is
        // transparent its colour must be black, or it would invert what lies behind.
        HICON icon = IconFromImage(bytes, size, wanted.edge);
        const IconPixels pixels(icon);
        DestroyIcon(icon);
        ASSERT_FALSE(pixels.mask.empty()) << image << ": Windows makes no icon of it";
        ASSERT_EQ(pixels.width, wanted.edge) << image;
        const int last = wanted.edge - 1;
        const auto at = [&](const std::vector<DWORD>& plane, int x, int y) {
            return plane[static_cast<size_t>(y) * wanted.edge + x];
        };
        const DWORD corners = at(pixels.mask, 0, 0) & at(pixels.mask, last, 0) &
                              at(pixels.mask, 0, last) & at(pixels.mask, last, last);
        EXPECT_EQ(corners & 0xFFFFFF, 0xFFFFFFu)
            << image << ": the mask is not transparent in all four corners";
        EXPECT_EQ(at(pixels.mask, wanted.edge / 2, wanted.edge / 2) & 0xFFFFFF, 0u)
            << image << ": the mask is not opaque in the middle";
        if (wanted.bits == 32) {
            EXPECT_EQ(at(pixels.colour, 0, 0) >> 24, 0u) << image << ": alpha at the corner";
            EXPECT_EQ(at(pixels.colour, wanted.edge / 2, wanted.edge / 2) >> 24, 255u)
                << image << ": alpha in the middle";
        } else {
            size_t coloured = 0;
            for (size_t i = 0; i < pixels.mask.size(); ++i) {
                coloured += (pixels.mask[i] & 0xFFFFFF) != 0 && (pixels.colour[i] & 0xFFFFFF) != 0;
            }
            EXPECT_EQ(coloured, 0u) << image << ": transparent pixels that are not black";
        }
    }
}

} // namespace
