/*
 * Opens font files and turns characters into textured boxes for text drawing. Each Font keeps one
 * SDL_ttf handle and one glyph cache per pixel size, while all sizes share its atlas pages.
 * GetGlyph renders a character the first time it is asked for, Pack finds it a place on a page,
 * and later calls return the cached entry. Open fonts stay in a map keyed by path, so the same
 * file gives the same Font.
 */
#include "engine/render/Font.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <cstring>

#include "engine/core/Application.h"

namespace engine {

namespace {
bool EnsureTtf() {
    // The result is kept, failure included, so SDL_ttf is tried and the error logged once per run.
    static bool ok = [] {
        if (TTF_WasInit() || TTF_Init() == 0) return true;
        Debug::LogError(std::string("Font: SDL_ttf cannot start: ") + TTF_GetError());
        return false;
    }();
    return ok;
}
// Owns the opened fonts. The raw pointers given out stay good as the map grows because each font
// has its own allocation.
std::map<std::string, std::unique_ptr<Font>>& OpenFonts() {
    static std::map<std::string, std::unique_ptr<Font>> f;
    return f;
}
}  // namespace

// Tried once; a null result is remembered too.
Font* Font::Default() {
    static Font* f = [] {
        const char* paths[] = {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"};
        for (const char* p : paths)
            if (Font* font = Open(p, "wqy-microhei")) return font;
        return static_cast<Font*>(nullptr);
    }();
    return f;
}

Font* Font::Open(const std::string& path, const std::string& name) {
    auto& open = OpenFonts();
    auto it = open.find(path);
    // The path alone decides: opening the same file under another name returns the first font with
    // its first name.
    if (it != open.end()) return it->second.get();
    if (!EnsureTtf()) return nullptr;
    // Opened only to learn whether the file is usable. Real handles are made per size in Size, and
    // a path that fails is tried again on the next Open.
    TTF_Font* probe = TTF_OpenFont(path.c_str(), 16);
    if (!probe) {
        Debug::LogError("Font: cannot open " + path + ": " + TTF_GetError());
        return nullptr;
    }
    TTF_CloseFont(probe);
    std::unique_ptr<Font> f(new Font());
    f->name_ = name;
    f->path_ = path;
    Font* raw = f.get();
    open[path] = std::move(f);
    return raw;
}

Font::~Font() {
    for (auto& [size, d] : sizes_)
        if (d.ttf) TTF_CloseFont(static_cast<TTF_Font*>(d.ttf));
}

// Clamps the size to 1 to 512 and opens the handle on demand. A handle that fails stays null, so
// callers must check it; the next call tries again. References into the map stay valid as sizes
// are added.
Font::SizeData& Font::Size(int pixelSize) {
    if (pixelSize < 1) pixelSize = 1;
    if (pixelSize > 512) pixelSize = 512;
    auto& d = sizes_[pixelSize];
    if (!d.ttf) d.ttf = TTF_OpenFont(path_.c_str(), pixelSize);
    return d;
}

float Font::Ascent(int pixelSize) {
    auto& d = Size(pixelSize);
    // Without a handle, proportions stand in: size 20 gives ascent 16, descent -4 and line height
    // 24.
    return d.ttf ? float(TTF_FontAscent(static_cast<TTF_Font*>(d.ttf))) : float(pixelSize) * 0.8f;
}
float Font::Descent(int pixelSize) {
    auto& d = Size(pixelSize);
    return d.ttf ? float(TTF_FontDescent(static_cast<TTF_Font*>(d.ttf))) : -float(pixelSize) * 0.2f;
}
float Font::LineHeight(int pixelSize) {
    auto& d = Size(pixelSize);
    return d.ttf ? float(TTF_FontLineSkip(static_cast<TTF_Font*>(d.ttf))) : float(pixelSize) * 1.2f;
}

// Fills pages in shelves, left to right and then upwards, with one pixel between neighbours so
// filtering does not mix them. Returns the lower corner of the place, or false for an image larger
// than a page. Only the newest page is ever filled.
bool Font::Pack(int w, int h, int& x, int& y, Texture2D*& page) {
    if (w > kPage || h > kPage) return false;
    if (pages_.empty() || shelfX_ + w > kPage) {
        shelfX_ = 0;
        shelfY_ += shelfH_ + 1;
        shelfH_ = 0;
    }
    // A shelf at 1000 cannot take a glyph 30 high, as 1030 is past 1024, so a new page starts at
    // its corner.
    if (pages_.empty() || shelfY_ + h > kPage) {
        auto t = std::make_unique<Texture2D>(kPage, kPage);
        t->name = name_ + " atlas " + std::to_string(pages_.size());
        // White glyph colour; coverage in alpha.
        for (size_t i = 0; i < t->pixels.size(); i += 4) t->pixels[i + 3] = 0;
        pages_.push_back(std::move(t));
        shelfX_ = shelfY_ = shelfH_ = 0;
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + 1;
    shelfH_ = std::max(shelfH_, h);
    page = pages_.back().get();
    return true;
}

// The returned reference stays valid while the font lives, since cached entries are not removed
// and the map does not move them.
const Glyph& Font::GetGlyph(char32_t cp, int pixelSize) {
    static const Glyph none;
    auto& d = Size(pixelSize);
    auto it = d.glyphs.find(cp);
    if (it != d.glyphs.end()) return it->second;
    Glyph g;
    auto* ttf = static_cast<TTF_Font*>(d.ttf);
    // Not cached, so the glyph can still be made if the size opens later.
    if (!ttf) return none;
    int minx, maxx, miny, maxy, adv;
    // These SDL_ttf calls take 16-bit characters. Anything above, or without metrics, is cached as
    // an invalid glyph with no advance.
    if (cp > 0xFFFF || TTF_GlyphMetrics(ttf, Uint16(cp), &minx, &maxx, &miny, &maxy, &adv) != 0) {
        d.glyphs[cp] = g;
        return d.glyphs[cp];
    }
    g.valid = true;
    g.advance = float(adv);
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = TTF_RenderGlyph_Blended(ttf, Uint16(cp), white);
    // Blank glyphs such as the space keep their advance but get no page.
    if (s && s->w > 0 && s->h > 0 && maxx > minx) {
        // This format puts alpha in the fourth byte on any machine, which the copy below counts
        // on.
        SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        int x, y;
        Texture2D* page = nullptr;
        if (conv && Pack(conv->w, conv->h, x, y, page)) {
            // The surface's top row goes to the highest texture row (textures are bottom-up).
            for (int row = 0; row < conv->h; ++row) {
                // Steps by pitch because a surface row may be longer than its pixels.
                const uint8_t* src = static_cast<const uint8_t*>(conv->pixels) + row * conv->pitch;
                // With y 5 and height 10, row 0 goes to 14 and row 9 to 5.
                int ty = y + (conv->h - 1 - row);
                for (int col = 0; col < conv->w; ++col) {
                    uint8_t* dst = &page->pixels[(size_t(ty) * kPage + size_t(x + col)) * 4];
                    dst[0] = dst[1] = dst[2] = 255;
                    dst[3] = src[col * 4 + 3];
                }
            }
            page->Apply();
            // The rendered surface spans the whole line: ascent at its top.
            float ascent = float(TTF_FontAscent(ttf));
            g.page = page;
            g.uv = {float(x) / kPage, float(y) / kPage, float(conv->w) / kPage, float(conv->h) / kPage};
            g.minX = 0;
            g.maxX = float(conv->w);
            g.maxY = ascent;
            // An ascent of 19 and a height of 24 put the box from -5 to 19 around the baseline.
            g.minY = ascent - float(conv->h);
        }
        if (conv) SDL_FreeSurface(conv);
    }
    if (s) SDL_FreeSurface(s);
    d.glyphs[cp] = g;
    return d.glyphs[cp];
}

// Adds up advances without kerning; it also renders glyphs not seen before into the atlas.
float Font::MeasureWidth(const std::u32string& text, int pixelSize) {
    float w = 0;
    for (char32_t c : text) w += GetGlyph(c, pixelSize).advance;
    return w;
}

}  // namespace engine
