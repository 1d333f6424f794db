/*
 * Runs the silent file decoder and turns any failure status into an error box.
 */
#include "resources/bmp_reader.h"

#include <string>

#include "common/message_box.h"
#include "resources/bmp_file.h"

RgbImage* ReadBmpImage(const char* path) {
    RgbImage* image = nullptr;
    const BmpStatus status = ReadBmpFile(path, &image);
    if (status != BmpStatus::Ok) {
        const std::string text = BmpMessage(status, path);
        ShowMessageBox(text.c_str(), "Error", MB_OK, GetFocus());
        // Nothing to free here: ReadBmpFile leaves no picture allocated on failure.
        return nullptr;
    }
    return image;
}
