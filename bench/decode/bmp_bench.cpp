// Reading large BMP files: our reader, stb_image, and a bare fread of the same file (the floor
// any reader pays), for 24-bit, 32-bit, 8-bit paletted and RLE8 pictures made here.
//   bmp_bench [--small] [Google Benchmark options]
// The pictures go beside the executable under names of their own run, so parallel runs never
// share a file, and are removed at the end. --small makes them 512 x 256, for a quick check.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#include <stb/stb_image.h>

#include "resources/bmp_file.h"
#include "resources/bmp_row_conversion.h"

namespace {

// main fixes the size and the stem before any benchmark runs, and the makers and Ready read them
// later. Each picture is written once, so a size changed after that would no longer match the
// files already made.
int pictureWidth = 8192;
int pictureHeight = 4096;
std::string pictureStem;

using Bytes = std::vector<unsigned char>;

// Stores v lowest byte first, as BMP fields are: 40 becomes 28 00 00 00 in hex. The four bytes
// must already exist in out, which never grows here.
void Put32(Bytes& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out[at + i] = static_cast<unsigned char>(v >> (8 * i));
    }
}

// A linear congruential generator modulo 2^32 with a fixed seed, so every run of one size decodes
// identical bytes. It hands out the top byte because the low bits of such a generator repeat after
// short periods.
struct Noise {
    uint32_t state = 12345;
    unsigned char Next() {
        state = state * 1103515245u + 12345u;
        return static_cast<unsigned char>(state >> 24);
    }
};

// Headers of a "BM" file with an info header, a colour table of tableEntries and the pixels.
Bytes Headers(int bits, uint32_t compression, size_t tableEntries, size_t pixelBytes) {
    // The file header takes 14 bytes, the info header 40 and each table entry 4, so 256 entries
    // put the pixels at 54 + 1024 = 1078.
    const size_t pixelOffset = 54 + 4 * tableEntries;
    // Starts zeroed, so the fields not set below stay 0; a colour count of 0 means the full 256
    // entries at 8 bits.
    Bytes file(pixelOffset);
    file[0] = 'B';
    file[1] = 'M';
    Put32(file, 2, static_cast<uint32_t>(pixelOffset + pixelBytes));
    Put32(file, 10, static_cast<uint32_t>(pixelOffset));
    Put32(file, 14, 40);
    Put32(file, 18, static_cast<uint32_t>(pictureWidth));
    Put32(file, 22, static_cast<uint32_t>(pictureHeight));
    file[26] = 1;
    file[28] = static_cast<unsigned char>(bits);
    Put32(file, 30, compression);
    Put32(file, 34, static_cast<uint32_t>(pixelBytes));
    Noise noise;
    for (size_t i = 54; i < pixelOffset; ++i) {
        file[i] = noise.Next();
    }
    return file;
}

Bytes Uncompressed(int bits) {
    // Rows are padded to a multiple of 4 bytes: 5 pixels at 24 bits take 15 bytes, and (15 + 3) &
    // ~3 gives 16.
    const size_t stride = (static_cast<size_t>(pictureWidth) * bits / 8 + 3) & ~size_t(3);
    const size_t pixels = stride * static_cast<size_t>(pictureHeight);
    Bytes file = Headers(bits, 0, bits == 8 ? 256 : 0, pixels);
    Noise noise;
    const size_t start = file.size();
    file.resize(start + pixels);
    for (size_t i = start; i < file.size(); ++i) {
        file[i] = noise.Next();
    }
    return file;
}

// Rows of runs of 1 to 32 pixels with, between them, literal stretches of 8.
Bytes RunLength8() {
    Noise noise;
    Bytes data;
    for (int y = 0; y < pictureHeight; ++y) {
        for (int x = 0; x < pictureWidth;) {
            // Capped at the row's end, so no run spills into the next row: at x = 500 of 512, a
            // drawn 20 becomes 12.
            const int run = std::min(1 + noise.Next() % 32, pictureWidth - x);
            data.push_back(static_cast<unsigned char>(run));
            data.push_back(noise.Next());
            x += run;
            // A literal stretch is a 0, its count, then the pixels. The count must be at least 3,
            // since 0 to 2 after a 0 are escapes, and an odd one would need a padding byte; 8
            // avoids both.
            if (pictureWidth - x >= 8) {
                data.push_back(0);
                data.push_back(8);
                for (int i = 0; i < 8; ++i) {
                    data.push_back(noise.Next());
                }
                x += 8;
            }
        }
        // 0 0 ends a row; after the last row, 0 1 ends the bitmap.
        data.push_back(0);
        data.push_back(0);
    }
    data.push_back(0);
    data.push_back(1);
    // The headers come last because they hold the encoded size, known only now.
    Bytes file = Headers(8, 1, 256, data.size());
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

// An empty path marks a picture not yet written; size is valid only once Ready has filled it in.
struct Picture {
    const char* name;
    Bytes (*make)();
    bool stbReads;
    std::string path;
    size_t size;
};

Picture pictures[] = {
    {"24-bit", [] { return Uncompressed(24); }, true, {}, 0},
    {"32-bit", [] { return Uncompressed(32); }, true, {}, 0},
    {"8-bit", [] { return Uncompressed(8); }, true, {}, 0},
    {"rle8", RunLength8, false, {}, 0},
};

// Writes the picture the first time a benchmark asks for it.
const Picture& Ready(Picture& picture) {
    // Google Benchmark may call a benchmark function several times while it settles the iteration
    // count; this test makes the file only once, and callers do it ahead of their timed loop.
    if (picture.path.empty()) {
        const Bytes file = picture.make();
        // Set before the file is opened, so that RemovePictures also deletes a partly written file
        // when exit runs it below.
        picture.path = pictureStem + picture.name + ".bmp";
        FILE* out = fopen(picture.path.c_str(), "wb");
        const bool written =
            out != nullptr && fwrite(file.data(), 1, file.size(), out) == file.size();
        // fclose comes before the test of written, so an opened file is closed even after a short
        // write, and a failed final flush counts as an error.
        if (out == nullptr || fclose(out) != 0 || !written) {
            fprintf(stderr, "cannot write %s\n", picture.path.c_str());
            exit(1);
        }
        picture.size = file.size();
    }
    return picture;
}

void RemovePictures() {
    for (const Picture& picture : pictures) {
        if (!picture.path.empty()) {
            std::remove(picture.path.c_str());
        }
    }
}

void BareRead(benchmark::State& state, Picture* which) {
    const Picture& picture = Ready(*which);
    for (auto _ : state) {
        FILE* file = fopen(picture.path.c_str(), "rb");
        // Allocating and freeing inside the loop makes the buffer's cost part of the floor.
        unsigned char* data = static_cast<unsigned char*>(malloc(picture.size));
        const size_t got =
            file != nullptr && data != nullptr ? fread(data, 1, picture.size, file) : 0;
        if (file != nullptr) {
            fclose(file);
        }
        // A failed open or allocation gives got = 0 and ends here too, as size is never 0.
        // SkipWithError does not leave the loop by itself, hence the break.
        if (got != picture.size) {
            free(data);
            state.SkipWithError("read failed");
            break;
        }
        benchmark::DoNotOptimize(data[got - 1]);
        free(data);
    }
    // All three readers count the file's bytes, not the decoded ones, so their rates compare
    // directly for one picture.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * picture.size));
}

void OurReader(benchmark::State& state, Picture* which) {
    const Picture& picture = Ready(*which);
    for (auto _ : state) {
        RgbImage* image = nullptr;
        if (ReadBmpFile(picture.path.c_str(), &image) != BmpStatus::Ok) {
            state.SkipWithError("decode failed");
            break;
        }
        benchmark::DoNotOptimize(image->pixels[0]);
        FreeRgbImage(image);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * picture.size));
}

void StbImage(benchmark::State& state, Picture* which) {
    const Picture& picture = Ready(*which);
    for (auto _ : state) {
        int width = 0;
        int height = 0;
        int channels = 0;
        // The final 3 asks for RGB whatever the file holds; channels receives the file's own
        // count.
        unsigned char* pixels = stbi_load(picture.path.c_str(), &width, &height, &channels, 3);
        if (pixels == nullptr) {
            state.SkipWithError("decode failed");
            break;
        }
        benchmark::DoNotOptimize(pixels[0]);
        stbi_image_free(pixels);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * picture.size));
}

std::string UniqueStem(const char* argv0) {
    const std::filesystem::path beside = std::filesystem::absolute(argv0).parent_path();
    std::random_device device;
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    // The clock and the random number together keep apart runs started at the same tick.
    return (beside / ("bmp-bench-" + std::to_string(now) + "-" + std::to_string(device()) + "-"))
        .string();
}

} // namespace

int main(int argc, char** argv) {
    // Keeps argv[0] but drops --small, which the library would report as unrecognized.
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (strcmp(argv[i], "--small") == 0) {
            pictureWidth = 512;
            pictureHeight = 256;
        } else {
            rest.push_back(argv[i]);
        }
    }
    int restCount = static_cast<int>(rest.size());
    pictureStem = UniqueStem(argv[0]);
    for (Picture& picture : pictures) {
        const std::string name = std::string("/") + picture.name;
        // The benchmarks keep a pointer into pictures and run later, so the array must outlive
        // them. Real time is used because waiting for the disk costs no CPU time.
        benchmark::RegisterBenchmark(("BareRead" + name).c_str(), BareRead, &picture)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("OurReader" + name).c_str(), OurReader, &picture)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        if (picture.stbReads) {
            benchmark::RegisterBenchmark(("StbImage" + name).c_str(), StbImage, &picture)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    }
    benchmark::Initialize(&restCount, rest.data());
    if (benchmark::ReportUnrecognizedArguments(restCount, rest.data())) {
        return 1;
    }
    benchmark::AddCustomContext("row conversion", BmpRowsUseSsse3() ? "SSSE3" : "plain");
    benchmark::AddCustomContext("picture", std::to_string(pictureWidth) + " x " +
                                               std::to_string(pictureHeight));
    // Registered before the run because Ready may call exit in the middle of it. Handlers run in
    // reverse order of registration, so this one still finds pictures intact.
    std::atexit(RemovePictures);
    // Failed runs are reported by their benchmark; the exit code says whether any failed.
    class FailureCounter : public benchmark::ConsoleReporter {
      public:
        bool failed = false;
        void ReportRuns(const std::vector<Run>& runs) override {
            // failed stays set once any run has an error, through all later calls; the base class
            // still prints the runs.
            for (const Run& run : runs) {
                failed = failed || run.error_occurred;
            }
            ConsoleReporter::ReportRuns(runs);
        }
    } console;
    benchmark::RunSpecifiedBenchmarks(&console);
    benchmark::Shutdown();
    return console.failed ? 1 : 0;
}
