#include "common/message_box.h"

#include <cstring>
#include <new>

MessageBoxHandler messageBoxHandler = ShowWindowsMessageBox;

int ShowMessageBox(const char* text, const char* caption, UINT flags, HWND owner) {
    return messageBoxHandler(text, caption, flags, owner);
}

namespace {

// A Windows-1250 text as UTF-16. Short texts stay on the stack, so that "Out of memory." can
// still be shown when the heap has nothing left; a longer one that cannot be allocated is null.
class WideText {
  public:
    explicit WideText(const char* text) {
        const int length = static_cast<int>(strlen(text));
        const int wideLength = MultiByteToWideChar(1250, 0, text, length, nullptr, 0);
        wide = wideLength < shortLength ? local : new (std::nothrow) wchar_t[wideLength + 1];
        if (wide != nullptr) {
            MultiByteToWideChar(1250, 0, text, length, wide, wideLength);
            wide[wideLength] = L'\0';
        }
    }
    ~WideText() {
        if (wide != local) {
            delete[] wide;
        }
    }
    WideText(const WideText&) = delete;
    WideText& operator=(const WideText&) = delete;
    const wchar_t* get() const { return wide; }

  private:
    static const int shortLength = 256;
    wchar_t local[shortLength];
    wchar_t* wide;
};

} // namespace

int ShowWindowsMessageBox(const char* text, const char* caption, UINT flags, HWND owner) {
    const WideText wideText(text);
    const WideText wideCaption(caption);
    if (wideText.get() == nullptr || wideCaption.get() == nullptr) {
        return MessageBoxA(owner, text, caption, flags);
    }
    return MessageBoxW(owner, wideText.get(), wideCaption.get(), flags);
}
