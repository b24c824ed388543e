// Replays the fuzz target's seed corpus in the normal build: every seed, its truncations and
// single-byte changes (each position for small seeds, 256 spread positions for larger ones,
// which keeps the sanitizer build quick). Seeds are the files of the folders named on the
// command line.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
    constexpr size_t kEveryPositionUpTo = 2048, kSpread = 256;
    size_t seeds = 0, runs = 0;
    for (int a = 1; a < argc; ++a) {
        std::vector<std::filesystem::path> files;
        for (const auto& e : std::filesystem::directory_iterator(argv[a]))
            if (e.is_regular_file()) files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (const auto& path : files) {
            std::ifstream f(path, std::ios::binary);
            std::vector<uint8_t> seed((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
            ++seeds;
            LLVMFuzzerTestOneInput(seed.data(), seed.size());
            size_t step = seed.size() <= kEveryPositionUpTo ? 1 : seed.size() / kSpread;
            std::vector<uint8_t> flip = seed;
            for (size_t n = 0; n < seed.size(); n += step, runs += 2) {
                LLVMFuzzerTestOneInput(seed.data(), n);
                flip[n] ^= 0xFF;
                LLVMFuzzerTestOneInput(flip.data(), flip.size());
                flip[n] ^= 0xFF;
            }
        }
    }
    std::printf("replayed %zu seeds in %zu runs\n", seeds, runs);
    return seeds > 0 ? 0 : 1;
}
