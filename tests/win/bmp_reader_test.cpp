/*
 * Feeds ReadBmpImage files written to a scratch folder and checks the pixels it returns or the
 * message box it shows. Successful reads compare tightly packed RGB bytes and expect no box, after
 * which the test frees both the pixels and the image. Failing reads must return null and show one
 * box owned by the window with the focus, which FocusedWindow provides.
 */
#include "resources/bmp_reader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "common/platform.h"
#include "tests/win/bmp_scratch.h"
#include "tests/win/message_recorder.h"

// After windows.h: FSCTL_SET_SPARSE.
#include <winioctl.h>

namespace {

TEST(BmpReader, ReadsInBinaryModePastA1AByte) {
    BmpScratch scratch;
    MessageRecorder boxes;
    // Every byte of the first pixel is 0x1A, which ends a text-mode stream.
    BmpFixture fixture;
    fixture.width = 2;
    fixture.height = 2;
    fixture.pixels = StoredRows(2, 2, 24, [](int x, int y) {
        // Pixel (0, 0) is the first one stored, since the rows run from the bottom up. The others
        // are multiples of 0x102030, so x = 1, y = 1 gives 3 * 0x102030 = 0x306090.
        return x + y == 0 ? 0x1A1A1Au : static_cast<uint32_t>(0x102030 * (x + 2 * y));
    });
    const std::string path = scratch.Write("eof.bmp", BuildBmp(fixture));
    RgbImage* image = ReadBmpImage(path.c_str());
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->height, 2);
    // The rows follow each other without padding, the bottom one first and each pixel in the order
    // red, green, blue. In the file a row of two pixels takes 8 bytes, here 6.
    const unsigned char expected[12] = {0x1A, 0x1A, 0x1A, 0x10, 0x20, 0x30,
                                        0x20, 0x40, 0x60, 0x30, 0x60, 0x90};
    EXPECT_EQ(memcmp(image->pixels, expected, sizeof(expected)), 0);
    // The pixels are a separate block reached through the image, so they have to be freed first.
    free(image->pixels);
    free(image);
}

// A file's length is found with 64-bit offsets: a picture followed by zeros (a sparse file, so
// nothing is written) to 2 GB and to 4 GB and more reads as the picture alone.
TEST(BmpReader, FilesOf2GBAndMoreRead) {
    BmpScratch scratch;
    const Bytes expected = Gradient24Rgb(5, 3);
    // 2^31 + 7 does not fit a signed 32-bit length, and 2^32 + 7 cut to 32 bits would be just 7,
    // shorter than the headers.
    for (const uint64_t length : {(uint64_t{1} << 31) + 7, (uint64_t{1} << 32) + 7}) {
        SCOPED_TRACE(testing::Message() << length << " bytes");
        const std::string path = scratch.Write("long.bmp", Gradient24(5, 3));
        HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD returned = 0;
        // Marking the file sparse has to come before it is extended, so that the added zeros take
        // up no disk space.
        DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
        LARGE_INTEGER end;
        end.QuadPart = static_cast<LONGLONG>(length);
        const bool extended =
            SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
        // The file was opened without sharing, so the reader could not open it while this handle
        // is held. Closing before the assertion also avoids a leaked handle when extending fails.
        CloseHandle(file);
        ASSERT_TRUE(extended);
        MessageRecorder boxes;
        RgbImage* image = ReadBmpImage(path.c_str());
        ASSERT_NE(image, nullptr) << (boxes.boxes().empty() ? "" : boxes.boxes()[0].text);
        EXPECT_TRUE(boxes.boxes().empty());
        EXPECT_EQ(image->width, 5);
        EXPECT_EQ(image->height, 3);
        EXPECT_EQ(memcmp(image->pixels, expected.data(), expected.size()), 0);
        free(image->pixels);
        free(image);
    }
}

// A shown window of the test's own that has the keyboard focus while it lives.
class FocusedWindow {
  public:
    FocusedWindow() {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "VellicorFocusTest";
        RegisterClassA(&windowClass);
        window = CreateWindowExA(0, windowClass.lpszClassName, "focus", WS_OVERLAPPEDWINDOW, 0, 0,
                                 200, 100, nullptr, nullptr, windowClass.hInstance, nullptr);
        ShowWindow(window, SW_SHOW);
        SetForegroundWindow(window);
        SetFocus(window);
    }
    ~FocusedWindow() { DestroyWindow(window); }
    // A copy would destroy the same window a second time.
    FocusedWindow(const FocusedWindow&) = delete;
    FocusedWindow& operator=(const FocusedWindow&) = delete;
    HWND window = nullptr;
};

TEST(BmpReader, EachFailureShowsItsOneBox) {
    BmpScratch scratch;
    FocusedWindow focused;
    ASSERT_NE(focused.window, nullptr);
    // The owner check in the loop compares against this window, so it means nothing unless the
    // focus was really obtained.
    ASSERT_EQ(GetFocus(), focused.window) << "the test's window has the focus";
    BmpFixture v4;
    v4.headerSize = 108;
    BmpFixture huge;
    huge.width = 65535;
    huge.height = 65535;
    huge.bitsPerPixel = 8;
    // Run-length coding lets a tiny file declare a huge picture: at three bytes a pixel, 65535 x
    // 65535 needs 12,884,508,675 bytes. The case therefore ends at the allocation and not at a
    // check of the file's length.
    huge.compression = 1;
    huge.palette = Bytes(1024, 0);
    huge.pixels = {0, 1};
    const Bytes full = Gradient24(5, 3);
    // The name alone is longer than the usual 260-character path limit, and its percent signs
    // would be taken as conversions if the path served as a format string. The box must show the
    // path whole and unchanged.
    const std::string longMissing = scratch.Path(std::string(300, 'p') + "%s%n.bmp");
    struct Case {
        std::string path;
        std::string text;
    };
    const std::string empty = scratch.Write("empty.bmp", {});
    const std::string folder = scratch.Path("folder.bmp");
    // A folder exists under its name but cannot be read as a file, so it must give the same
    // message as a missing one.
    CreateDirectoryA(folder.c_str(), nullptr);
    const Case cases[] = {
        {empty, "Failed to open DIB file " + empty + ".\n"},
        {folder, "Failed to open DIB file " + folder + ".\n"},
        {longMissing, "Failed to open DIB file " + longMissing + ".\n"},
        {scratch.Write("v4.bmp", BuildBmp(v4)), "Unknown DIB file format."},
        {scratch.Write("huge.bmp", BuildBmp(huge)), "Out of memory."},
        {scratch.Write("short.bmp", Bytes(full.begin(), full.end() - 1)),
         "Image file conversion error."},
        // Too short to hold the bitmap header's size: a "BM" file under 18 bytes, a bare one
        // under 4. One byte more holds it, and then the cut header is a conversion error.
        {scratch.Write("bm17.bmp", Bytes(full.begin(), full.begin() + 17)),
         "Unknown DIB file format."},
        {scratch.Write("bm18.bmp", Bytes(full.begin(), full.begin() + 18)),
         "Image file conversion error."},
        {scratch.Write("bare3.bmp", {40, 0, 0}), "Unknown DIB file format."},
        {scratch.Write("bare4.bmp", {40, 0, 0, 0}), "Image file conversion error."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A new recorder for each case keeps the count at one box and ends before the next file is
        // read.
        MessageRecorder boxes;
        EXPECT_EQ(ReadBmpImage(c.path.c_str()), nullptr);
        // Stops here unless there is exactly one box, since the next line reads the first.
        ASSERT_EQ(boxes.boxes().size(), 1u);
        const RecordedBox& box = boxes.boxes()[0];
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.caption, "Error");
        EXPECT_EQ(box.flags, static_cast<UINT>(MB_OK));
        EXPECT_EQ(box.owner, focused.window) << "the box belongs to the focused window";
    }
}

} // namespace
