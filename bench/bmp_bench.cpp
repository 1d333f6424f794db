// Reading a large 24-bit BMP: our reader, stb_image, and a bare fread of the same file (the
// floor any reader pays). The picture is made here, 8192 x 4096, in the temporary folder.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#include <stb/stb_image.h>

#include "resources/bmp_file.h"

namespace {

// A row is 8192 * 3 = 24576 bytes, already a multiple of four, so the file comes to 54 + 24576 *
// 4096 = 100663350 bytes.
constexpr int benchWidth = 8192;
constexpr int benchHeight = 4096;

// Stores v lowest byte first, the order BMP headers use: Put32(file, 10, 54) writes 54, 0, 0, 0.
// The vector must already hold at + 4 bytes, since nothing here grows it or checks the index.
void Put32(std::vector<unsigned char>& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out[at + i] = static_cast<unsigned char>(v >> (8 * i));
    }
}

// Writes the picture once per process and returns its path and size.
const std::string& PicturePath(size_t* size) {
    static size_t fileSize = 0;
    // The lambda runs on the first call only; later calls reuse the path and the size it left in
    // fileSize.
    static const std::string path = [] {
        // BMP rows are padded to a multiple of four bytes, so the width in bytes is rounded up.
        const size_t stride = (benchWidth * 3 + 3) & ~size_t(3);
        const size_t pixels = stride * benchHeight;
        // The vector starts as zeros, so header fields not set below, such as the compression,
        // stay 0.
        std::vector<unsigned char> file(54 + pixels);
        file[0] = 'B';
        file[1] = 'M';
        Put32(file, 2, static_cast<uint32_t>(file.size()));
        Put32(file, 10, 54);
        Put32(file, 14, 40);
        Put32(file, 18, benchWidth);
        Put32(file, 22, benchHeight);
        file[26] = 1;
        file[28] = 24;
        Put32(file, 34, static_cast<uint32_t>(pixels));
        uint32_t state = 12345;
        for (size_t i = 54; i < file.size(); ++i) {
            // A fixed seed gives the same bytes in each run. The top byte is taken because the low
            // bits of such a generator repeat after short periods.
            state = state * 1103515245u + 12345u;
            file[i] = static_cast<unsigned char>(state >> 24);
        }
        const std::string name =
            (std::filesystem::temp_directory_path() / "vellicor-bmp-bench.bmp").string();
        FILE* out = fopen(name.c_str(), "wb");
        if (out == nullptr || fwrite(file.data(), 1, file.size(), out) != file.size()) {
            fprintf(stderr, "cannot write %s\n", name.c_str());
            exit(1);
        }
        fclose(out);
        fileSize = file.size();
        return name;
    }();
    *size = fileSize;
    return path;
}

void BareRead(benchmark::State& state) {
    size_t size = 0;
    // Called before the loop, so making the picture is not timed.
    const std::string& path = PicturePath(&size);
    for (auto _ : state) {
        FILE* file = fopen(path.c_str(), "rb");
        // The buffer is allocated and freed inside the loop because the two decoders also pay for
        // their memory on each pass.
        unsigned char* data = static_cast<unsigned char*>(malloc(size));
        const size_t got = fread(data, 1, size, file);
        fclose(file);
        benchmark::DoNotOptimize(data[got - 1]);
        free(data);
    }
    // All three benchmarks count the size of the file, not of the decoded pixels, so their rates
    // compare directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

void OurReader(benchmark::State& state) {
    size_t size = 0;
    const std::string& path = PicturePath(&size);
    for (auto _ : state) {
        RgbImage* image = nullptr;
        if (ReadBmpFile(path.c_str(), &image) != BmpStatus::Ok) {
            // SkipWithError does not leave the loop by itself; without the break the null image
            // would be read below.
            state.SkipWithError("decode failed");
            break;
        }
        benchmark::DoNotOptimize(image->pixels[0]);
        FreeRgbImage(image);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

void StbImage(benchmark::State& state) {
    size_t size = 0;
    const std::string& path = PicturePath(&size);
    for (auto _ : state) {
        int width = 0;
        int height = 0;
        int channels = 0;
        // The final 3 asks for three channels, so no alpha is added.
        unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 3);
        if (pixels == nullptr) {
            state.SkipWithError("decode failed");
            break;
        }
        benchmark::DoNotOptimize(pixels[0]);
        stbi_image_free(pixels);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

// Real time includes waiting for the file, which processor time would leave out.
BENCHMARK(BareRead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(OurReader)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(StbImage)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
