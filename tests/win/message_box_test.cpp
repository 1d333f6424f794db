// The real message box: Windows-1250 texts read back from the shown dialog as UTF-16.
#include "common/message_box.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

struct ShownBox {
    std::wstring caption;
    std::wstring text;
};

// Appends the text of static controls to the string behind data; returning TRUE keeps the
// enumeration going, so several texts are joined.
BOOL CALLBACK ReadStatic(HWND child, LPARAM data) {
    wchar_t className[32] = {};
    GetClassNameW(child, className, 32);
    if (_wcsicmp(className, L"Static") == 0) {
        const int length = GetWindowTextLengthW(child);
        // One character more than the text, because GetWindowTextW also writes a terminating null;
        // the resize below drops it again.
        std::wstring text(static_cast<size_t>(length) + 1, L'\0');
        GetWindowTextW(child, &text[0], length + 1);
        text.resize(static_cast<size_t>(length));
        reinterpret_cast<std::wstring*>(data)->append(text);
    }
    return TRUE;
}

// Shows the box on this thread while another one waits for it, reads it and presses OK.
ShownBox ShowAndRead(const char* text, const char* caption, const wchar_t* wideCaption) {
    ShownBox shown;
    std::thread reader([&] {
        HWND box = nullptr;
        // Up to 600 tries 50 ms apart, so about 30 seconds for the dialog to appear.
        for (int i = 0; i < 600 && box == nullptr; ++i) {
            box = FindWindowW(L"#32770", wideCaption);
            Sleep(50);
        }
        if (box == nullptr) {
            return;
        }
        wchar_t buffer[256] = {};
        GetWindowTextW(box, buffer, 256);
        shown.caption = buffer;
        EnumChildWindows(box, ReadStatic, reinterpret_cast<LPARAM>(&shown.text));
        // Posted last, since OK closes the dialog and its texts could no longer be read.
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    const int answer = ShowWindowsMessageBox(text, caption, MB_OK | MB_ICONERROR, nullptr);
    // The reader writes shown by reference, so it must finish before shown is returned.
    reader.join();
    EXPECT_EQ(answer, IDOK);
    return shown;
}

TEST(WindowsMessageBox, ShowsWindows1250TextsInUtf16) {
    const ShownBox shown =
        ShowAndRead("Chyba na\xE8\xEDtania obr\xE1zka.", "data/earth.bmp", L"data/earth.bmp");
    EXPECT_EQ(shown.caption, L"data/earth.bmp");
    // Byte E8 is U+010D in Windows-1250 but U+00E8 in Windows-1252, so a conversion with the wrong
    // code page fails here.
    EXPECT_EQ(shown.text, L"Chyba na\u010D\u00EDtania obr\u00E1zka.");
}

TEST(WindowsMessageBox, ShowsTextsLongerThanItsShortBuffer) {
    std::string text;
    std::wstring wide;
    // 100 rounds of three characters make 300 in both strings.
    for (int i = 0; i < 100; ++i) {
        text += "\xE1\xE8 ";
        wide += L"\u00E1\u010D ";
    }
    const ShownBox shown = ShowAndRead(text.c_str(), "Nejde n\xE1jst", L"Nejde n\u00E1jst");
    EXPECT_EQ(shown.caption, L"Nejde n\u00E1jst");
    EXPECT_EQ(shown.text, wide);
}

} // namespace
