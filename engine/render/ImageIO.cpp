/*
 * Converts between PNG files and RGBA8 bitmaps through stb, turning the row order over in both
 * directions so callers work with the bottom row first. Loading reads the whole file into memory
 * and hands it to the same decoder that takes in-memory bytes. Failures come back as false with a
 * reason, and a failed decode leaves the bitmap as it was.
 */
#include "engine/render/ImageIO.h"

#include <cstring>

#include "engine/core/Resources.h"

// stb is built here with its functions static; the ones we do not call are fine unused.
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STBI_MAX_DIMENSIONS 16384
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

bool DecodePng(const std::string& bytes, Bitmap& out, std::string& error) {
    if (bytes.size() < 8 || std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8) != 0) {
        error = "not a PNG file";
        return false;
    }
    // stb takes the length as an int, which a larger size would overflow in the cast below.
    if (bytes.size() > size_t(INT32_MAX)) {
        error = "file too large";
        return false;
    }
    int w = 0, h = 0, n = 0;
    // The final 4 makes stb expand grey or RGB input to RGBA, so a row is w * 4 bytes whatever the
    // file holds; n only receives the file's own channel count.
    stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), int(bytes.size()), &w, &h, &n, 4);
    if (!data) {
        error = stbi_failure_reason() ? stbi_failure_reason() : "cannot decode";
        return false;
    }
    out.width = w;
    out.height = h;
    out.pixels.resize(size_t(w) * size_t(h) * 4);
    // The file's top row goes last: textures keep the bottom row first.
    size_t row = size_t(w) * 4;
    // With h = 3, file row 0 lands in row 2 and file row 2 in row 0.
    for (int y = 0; y < h; ++y) std::memcpy(&out.pixels[size_t(h - 1 - y) * row], data + size_t(y) * row, row);
    stbi_image_free(data);
    return true;
}

bool LoadPngFile(const std::string& path, Bitmap& out, std::string& error) {
    std::string bytes;
    if (!Resources::ReadFile(path, bytes)) {
        error = "cannot read the file";
        return false;
    }
    return DecodePng(bytes, out, error);
}

bool WritePngFile(const std::string& path, int width, int height, const uint8_t* rgba, std::string& error) {
    if (width <= 0 || height <= 0 || !rgba) {
        error = "empty image";
        return false;
    }
    // Our rows are bottom first; PNG files start at the top.
    stbi_flip_vertically_on_write(1);
    int ok = stbi_write_png(path.c_str(), width, height, 4, rgba, width * 4);
    // The flip flag is static state inside stb, so it is put back on failure too.
    stbi_flip_vertically_on_write(0);
    if (!ok) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace engine
