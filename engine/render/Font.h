#pragma once
// Fonts through SDL_ttf, with glyphs packed into atlas textures on first use. Works without a
// window, so text layout and geometry are the same headless.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

struct Glyph {
    bool valid = false;
    float advance = 0;   // pixels
    float minX = 0, maxX = 0, minY = 0, maxY = 0;  // box relative to the pen on the baseline, y up
    Texture2D* page = nullptr;
    Rect uv;             // normalised within the page; empty for blank glyphs (space)
};

class Font {
public:
    // The game's font (CJK-capable); null if it cannot be opened.
    static Font* Default();
    static Font* Open(const std::string& path, const std::string& name);
    ~Font();

    const std::string& name() const { return name_; }
    const Glyph& GetGlyph(char32_t cp, int pixelSize);
    float Ascent(int pixelSize);
    float Descent(int pixelSize);  // negative
    float LineHeight(int pixelSize);
    float MeasureWidth(const std::u32string& text, int pixelSize);
    // Atlas pages (for tests and the backend).
    const std::vector<std::unique_ptr<Texture2D>>& pages() const { return pages_; }

private:
    Font() = default;
    struct SizeData {
        void* ttf = nullptr;  // TTF_Font*
        std::unordered_map<char32_t, Glyph> glyphs;
    };
    SizeData& Size(int pixelSize);
    bool Pack(int w, int h, int& x, int& y, Texture2D*& page);

    std::string name_, path_;
    std::map<int, SizeData> sizes_;
    std::vector<std::unique_ptr<Texture2D>> pages_;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
    static constexpr int kPage = 1024;
};

}  // namespace engine
