#include "bench/measure/swap_interval.h"

#include "bench/measure/gl_offers.h"

BenchSwapFunction benchSwap = SwapBuffers;
SwapIntervalReadBack swapIntervalReadBack = nullptr;

namespace {

using ExtensionsStringArb = const char*(WINAPI*)(HDC);
using ExtensionsStringExt = const char*(WINAPI*)();
using SwapIntervalExt = BOOL(WINAPI*)(int);
using GetSwapIntervalExt = int(WINAPI*)();

// The WGL extension string of the current context, from the ARB call, else the EXT one.
const char* WglExtensions() {
    if (const auto arb = RealEntry<ExtensionsStringArb>("wglGetExtensionsStringARB")) {
        return arb(wglGetCurrentDC());
    }
    if (const auto ext = RealEntry<ExtensionsStringExt>("wglGetExtensionsStringEXT")) {
        return ext();
    }
    return nullptr;
}

} // namespace

BOOL WINAPI SwapAndWaitForDisplay(HDC deviceContext) {
    const BOOL swapped = SwapBuffers(deviceContext);
    LARGE_INTEGER frequency;
    LARGE_INTEGER now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&now);
    const LONGLONG period = frequency.QuadPart / 60;
    const LONGLONG next = (now.QuadPart / period + 1) * period;
    // Sleep gives the time back in steps of a millisecond or more: the last few are waited out.
    while (now.QuadPart < next) {
        const LONGLONG leftMs = (next - now.QuadPart) * 1000 / frequency.QuadPart;
        Sleep(leftMs > 3 ? static_cast<DWORD>(leftMs - 3) : 0);
        QueryPerformanceCounter(&now);
    }
    return swapped;
}

SwapIntervalResult TurnOffDisplayWait() {
    SwapIntervalResult result;
    const auto setInterval = RealEntry<SwapIntervalExt>("wglSwapIntervalEXT");
    const auto driverInterval = RealEntry<GetSwapIntervalExt>("wglGetSwapIntervalEXT");
    const auto getInterval =
        swapIntervalReadBack != nullptr && driverInterval ? swapIntervalReadBack : driverInterval;
    result.extension =
        ListsName(WglExtensions(), "WGL_EXT_swap_control") && setInterval && getInterval;
    if (result.extension) {
        setInterval(0);
        result.interval = getInterval();
    }
    return result;
}

int DisplayRefreshHz() {
    DEVMODEA mode = {};
    mode.dmSize = sizeof(mode);
    if (!EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode)) {
        return 0;
    }
    // 0 and 1 stand for the hardware's default rate, which the system does not name.
    return mode.dmDisplayFrequency > 1 ? static_cast<int>(mode.dmDisplayFrequency) : 0;
}
