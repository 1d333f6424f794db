/*
 * Shows message boxes for texts held in Windows-1250, whatever the system's own code page, by
 * converting them to UTF-16 first. Callers go through a replaceable handler.
 */
#include "app/message_box.h"

#include <cstring>
#include <vector>

MessageBoxHandler messageBoxHandler = ShowWindowsMessageBox;

int ShowMessageBox(const char* text, const char* caption, UINT flags, HWND owner) {
    return messageBoxHandler(text, caption, flags, owner);
}

// Returns text converted from Windows-1250 to UTF-16, zero-terminated.
static std::vector<wchar_t> WideFrom1250(const char* text) {
    const int length = static_cast<int>(strlen(text));
    // The first call only measures. The length leaves out the final zero, so the extra element of
    // the vector supplies it: 5 bytes give 5 units in a vector of 6.
    const int wideLength = MultiByteToWideChar(1250, 0, text, length, nullptr, 0);
    std::vector<wchar_t> wide(static_cast<size_t>(wideLength) + 1, L'\0');
    if (wideLength > 0) {
        MultiByteToWideChar(1250, 0, text, length, wide.data(), wideLength);
    }
    return wide;
}

int ShowWindowsMessageBox(const char* text, const char* caption, UINT flags, HWND owner) {
    const std::vector<wchar_t> wideText = WideFrom1250(text);
    const std::vector<wchar_t> wideCaption = WideFrom1250(caption);
    return MessageBoxW(owner, wideText.data(), wideCaption.data(), flags);
}
