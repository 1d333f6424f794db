/*
 * Builds and takes down the program's window in steps that each rest on the one before: window
 * class, display mode, window, device context, pixel format, rendering context, Scene. The handles
 * live in the global DisplayWindow, and CloseDisplayWindow releases them in reverse order, taking
 * a null handle to mean a step that was not reached. That lets FailOpening call it from a
 * half-finished opening. DisplaySettings.fullscreen carries the mode in force from the opening to
 * the closing, so it must not change in between.
 */
#include "app/display_window.h"

#include <cstring>
#include <new>

#include "app/resource.h"
#include "app/settings.h"
#include "app/window_procedure.h"
#include "common/message_box.h"
#include "scene/scene.h"

DisplayWindowRecord DisplayWindow;
// Set by the last step of an opening and deleted by the main loop before the closing. Null at
// other times, which the window procedure tests before it passes on a size.
Scene* currentScene = nullptr;
ChangeDisplaySettingsFunction changeDisplaySettings = ChangeDisplaySettingsA;
// Filled by position, so the order here must follow the fields of WindowCallsRecord.
WindowCallsRecord windowCalls = {
    CreateWindowExA,  GetDC,           ChoosePixelFormat, SetPixelFormat,
    wglCreateContext, wglMakeCurrent,  wglDeleteContext,  ReleaseDC,
    DestroyWindow,    UnregisterClassA};

static const char className[] = "OpenGL";

// Filled on the first opening of a run and asked for by every later one unchanged.
static PIXELFORMATDESCRIPTOR pixelFormat;
static bool pixelFormatFilled = false;

static void FillPixelFormat(int colorBits) {
    pixelFormat.nSize = 40;
    pixelFormat.nVersion = 1;
    pixelFormat.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pixelFormat.iPixelType = PFD_TYPE_RGBA;
    pixelFormat.cColorBits = static_cast<BYTE>(colorBits);
    pixelFormat.cDepthBits = 16;
    pixelFormat.cStencilBits = 0;
    pixelFormat.cAuxBuffers = 0;
    pixelFormat.iLayerType = PFD_MAIN_PLANE;
    pixelFormatFilled = true;
}

// Icon 103 at the system's small-icon size, for the title bar and the task bar: LoadIconA would
// give the large size, shrunk there, and never the image drawn for it. Loaded once a run, since
// each load without LR_SHARED is a new icon, which the class never destroys.
static HICON SmallIcon() {
    static HICON icon = nullptr;
    if (icon == nullptr) {
        icon = static_cast<HICON>(LoadImageA(DisplayWindow.instance, MAKEINTRESOURCEA(IDI_VELLICOR),
                                             IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                             GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
    }
    return icon;
}

static void ShowError(const char* text) {
    ShowMessageBox(text, "ERROR", MB_OK | MB_ICONEXCLAMATION, nullptr);
}

// Used where work goes on after the message: the closing reports a refused call and carries on
// with the next handle.
static void ShowClosingError(const char* text) {
    ShowMessageBox(text, "ERROR", MB_OK | MB_ICONINFORMATION, nullptr);
}

// Closes what was opened so far, then tells the user why the opening failed. Returns false.
static bool FailOpening(const char* text) {
    // Closing comes before the message, so the desktop's own display mode is back by the time the
    // user has to read and answer the box.
    CloseDisplayWindow();
    ShowError(text);
    return false;
}

// Returns the message of an unsuccessful display-mode change, or null for one that has none.
static const char* DisplayChangeMessage(LONG result) {
    switch (result) {
    case DISP_CHANGE_RESTART:
        return "The computer must be restarted in order for the graphics mode to work.";
    case DISP_CHANGE_BADFLAGS:
        return "An invalid set of flags was passed in.";
    case DISP_CHANGE_BADMODE:
        return "The graphics mode is not supported.";
    case DISP_CHANGE_FAILED:
        return "The display driver failed the specified graphics mode.";
    // Other results, such as DISP_CHANGE_BADPARAM, give null, and the caller goes straight to the
    // question about running in a window.
    default:
        return nullptr;
    }
}

bool OpenDisplayWindow(const char* title, int width, int height, int colorBits, bool fullscreen) {
    // Stored first because CloseDisplayWindow takes no argument: it reads this field to decide
    // whether the display mode has to be restored.
    DisplaySettings.fullscreen = fullscreen;

    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    // CS_OWNDC gives the window a device context of its own, so the pixel format set on it below
    // holds for as long as the window lives.
    windowClass.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = DisplayWindow.instance;
    windowClass.hIcon = LoadIconA(nullptr, MAKEINTRESOURCEA(32517)); // IDI_WINLOGO
    windowClass.lpszClassName = className;
    windowClass.hIconSm = SmallIcon();
    if (RegisterClassExA(&windowClass) == 0) {
        ShowError("Chyba pri registracii triedy okna.");
        return false;
    }

    DWORD style = WS_OVERLAPPEDWINDOW;
    DWORD extendedStyle = WS_EX_APPWINDOW | WS_EX_WINDOWEDGE;
    if (DisplaySettings.fullscreen) {
        DEVMODEA mode;
        memset(&mode, 0, sizeof(mode));
        mode.dmSize = 148;
        // Windows looks only at the fields flagged here, so the refresh rate is left to the
        // system.
        mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
        mode.dmPelsWidth = static_cast<DWORD>(width);
        mode.dmPelsHeight = static_cast<DWORD>(height);
        mode.dmBitsPerPel = static_cast<DWORD>(colorBits);
        const LONG result = changeDisplaySettings(&mode, CDS_FULLSCREEN);
        if (result == DISP_CHANGE_SUCCESSFUL) {
            // A popup has no title bar and no border, so its client area fills the whole display
            // mode.
            style = WS_POPUP;
            extendedStyle = WS_EX_APPWINDOW;
        } else {
            if (const char* message = DisplayChangeMessage(result)) {
                ShowMessageBox(message, "Chyba pri inicializacii grafickeho rezimu",
                               MB_OK | MB_ICONERROR, nullptr);
            }
            if (ShowMessageBox("Chyba pri inicializacii grafickeho rezimu. Chcete pokracovat v "
                               "okne?",
                               "Chyba", MB_YESNO | MB_ICONEXCLAMATION, nullptr) != IDYES) {
                ShowMessageBox("Program se uzavrie.", "ERROR", MB_OK | MB_ICONERROR, nullptr);
                return false;
            }
            // From here on the run counts as windowed: the closing will not restore a mode that
            // was not changed, and the next F1 tries fullscreen again.
            DisplaySettings.fullscreen = false;
        }
    }

    // Grows the wanted client area to the outer size of the window. With borders of 8 and a top of
    // 31, for example, 800 x 600 becomes (-8, -31, 808, 608), which gives a window of 816 x 639.
    // The corner turns negative, so the size must be taken as a difference.
    RECT rectangle = {0, 0, width, height};
    AdjustWindowRectEx(&rectangle, style, FALSE, extendedStyle);

    // Messages such as WM_CREATE reach WindowProcedure inside this call, before
    // DisplayWindow.window is set, so a handler must use the window it is passed.
    DisplayWindow.window = windowCalls.createWindowEx(
        extendedStyle, className, title, style | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0,
        rectangle.right - rectangle.left, rectangle.bottom - rectangle.top, nullptr, nullptr,
        DisplayWindow.instance, nullptr);
    if (DisplayWindow.window == nullptr) {
        return FailOpening("Chyba pri tvorbe okna.");
    }
    if (!pixelFormatFilled) {
        FillPixelFormat(colorBits);
    }
    DisplayWindow.deviceContext = windowCalls.getDC(DisplayWindow.window);
    if (DisplayWindow.deviceContext == nullptr) {
        return FailOpening("Nejde vytvorit GL Device Context.");
    }
    const int format = windowCalls.choosePixelFormat(DisplayWindow.deviceContext, &pixelFormat);
    if (format == 0) {
        // Byte E1 is an accented a in Windows-1250, the code page ShowWindowsMessageBox converts
        // from. The escape ends before the j because j is not a hexadecimal digit.
        return FailOpening("Nejde n\xE1jst PixelFormat.");
    }
    // Windows takes a pixel format only once per window, and it must be set before a rendering
    // context can be created on the device context.
    if (!windowCalls.setPixelFormat(DisplayWindow.deviceContext, format, &pixelFormat)) {
        return FailOpening("Nejde nastavit PixelFormat.");
    }
    DisplayWindow.renderingContext = windowCalls.createContext(DisplayWindow.deviceContext);
    if (DisplayWindow.renderingContext == nullptr) {
        return FailOpening("Nejde vytvorit GL Rendering Context.");
    }
    if (!windowCalls.makeCurrent(DisplayWindow.deviceContext, DisplayWindow.renderingContext)) {
        return FailOpening("Nejde aktivovat GL Rendering Context.");
    }

    ShowWindow(DisplayWindow.window, SW_SHOW);
    SetForegroundWindow(DisplayWindow.window);
    SetFocus(DisplayWindow.window);
    // ShowCursor moves a counter rather than a switch; the ShowCursor(TRUE) of the closing undoes
    // this step.
    ShowCursor(FALSE);

    // Built once the context is current. The nothrow form turns a lack of memory into null, so it
    // takes the same path as a Scene whose set-up failed.
    currentScene = new (std::nothrow) Scene();
    if (currentScene == nullptr || sceneInitFailed != 0) {
        // The Scene goes before FailOpening, which deletes the context its GL names belong to.
        // Deleting null does nothing.
        delete currentScene;
        currentScene = nullptr;
        return FailOpening("Chyba pri vytvarani sceny.");
    }
    return true;
}

// Goes from the context down to the class because of what depends on what: the context is made not
// current before it is deleted, the device context is given back while its window exists, and
// Windows refuses to unregister a class that still has a window. A refused call is reported and
// its handle cleared all the same, so a second call does not try it again.
void CloseDisplayWindow() {
    ShowCursor(TRUE);
    if (DisplaySettings.fullscreen) {
        // A null mode without flags returns the display to the mode stored in the registry.
        changeDisplaySettings(nullptr, 0);
    }
    if (DisplayWindow.renderingContext != nullptr) {
        if (!windowCalls.makeCurrent(nullptr, nullptr)) {
            ShowClosingError("DC a RC chyba.");
        }
        if (!windowCalls.deleteContext(DisplayWindow.renderingContext)) {
            ShowClosingError("Chyba: Delete Rendering Context.");
        }
        DisplayWindow.renderingContext = nullptr;
    }
    if (DisplayWindow.deviceContext != nullptr) {
        if (!windowCalls.releaseDC(DisplayWindow.window, DisplayWindow.deviceContext)) {
            ShowClosingError("Chyba: Uvolnenia Device Context.");
        }
        DisplayWindow.deviceContext = nullptr;
    }
    if (DisplayWindow.window != nullptr) {
        if (!windowCalls.destroyWindow(DisplayWindow.window)) {
            ShowClosingError("Chyba: hWnd.");
        }
        DisplayWindow.window = nullptr;
    }
    if (!windowCalls.unregisterClass(className, DisplayWindow.instance)) {
        ShowClosingError("Nejde odregistrovat okno.");
        DisplayWindow.instance = nullptr;
    }
}
