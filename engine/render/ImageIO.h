#pragma once
// PNG in and out. Pixels are RGBA8 with the bottom row first, as textures hold them.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4, bottom row first
};

// False (with a reason) for anything that is not a readable PNG of at most 16384 a side.
bool DecodePng(const std::string& bytes, Bitmap& out, std::string& error);
bool LoadPngFile(const std::string& path, Bitmap& out, std::string& error);
bool WritePngFile(const std::string& path, int width, int height, const uint8_t* rgbaBottomFirst,
                  std::string& error);

}  // namespace engine
