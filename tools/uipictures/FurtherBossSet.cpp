// Body textures of the further bosses (Boss/Textures/): the beltway's iron bomb with its
// rivet rows, the dragon claw's scales, the jack's pumpkin ribs. Their materials stay white
// so the red flash of a hit can tint them.
#include <cmath>

#include "PictureKit.h"

using namespace pk;

namespace {

// Paints three tiling-style body textures and saves them as pictures under one folder. Two are
// computed pixel by pixel from sine waves that complete whole cycles across the width, so the left
// and right edges meet; the third is built from overlapping discs.
bool IronBomb(const std::filesystem::path& dir) {
    const int w = 256, h = 128;
    Picture p(w, h);
    const Color a = Color::Hex("#3A4050"), b = Color::Hex("#15181F");
    p.Fill([](double, double) { return 1.0; },
           [&](double x, double y) {
               const double shade = 0.5 + 0.5 * std::sin(x / w * 2.0 * PI * 4.0);
               const double band = std::fabs(std::sin(y / h * PI));
               return b.Mix(a, 0.35 + 0.4 * shade).Scaled(0.8 + 0.2 * band);
           });
    for (int i = 0; i < 16; ++i) {
        // Sixteen rivets sit 16 apart, from x = 8 to 248. The half step at each end keeps them
        // whole and makes the gap across the seam 16 as well.
        const double x = 8 + i * (w / 16.0);
        Disc(p, x, h * 0.3, 2.8, Color::Hex("#9AA3B5"), Color::Hex("#4A5060"));
        Disc(p, x, h * 0.7, 2.8, Color::Hex("#9AA3B5"), Color::Hex("#4A5060"));
    }
    return Save(p, dir, "beltway_bomb");
}

bool Scales(const std::filesystem::path& dir) {
    const int w = 256, h = 256;
    Picture p(w, h);
    p.Fill([](double, double) { return 1.0; }, [](double, double) { return Color::Hex("#1F6B40"); });
    const double r = 16;
    for (int row = 0; row < 18; ++row)
        for (int col = 0; col < 10; ++col) {
            // Odd rows shift by one radius, and rows advance by one radius, so each row covers the
            // lower half of the one before. The order of rows makes the overlap.
            const double cx = col * 2 * r + (row % 2 ? r : 0), cy = row * r;
            Disc(p, cx, cy, r, Color::Hex("#4CC27E"), Color::Hex("#1E6E42"));
        }
    return Save(p, dir, "claw_scales");
}

bool Pumpkin(const std::filesystem::path& dir) {
    const int w = 256, h = 128;
    Picture p(w, h);
    const Color a = Color::Hex("#FFA640"), b = Color::Hex("#D9650A");
    p.Fill([](double, double) { return 1.0; },
           [&](double x, double) {
               // The absolute sine gives eight ribs, 32 pixels each: 0 at x = 0 and 32, 1 at x =
               // 16.
               const double u = std::fabs(std::sin(x / w * PI * 8.0));
               return b.Mix(a, u);
           });
    return Save(p, dir, "pumpkin");
}

}  // namespace

PK_PICTURE_SET(FurtherBoss) {
    const auto dir = root / "Boss/Textures";
    bool ok = IronBomb(dir);
    // &= does not short-circuit, so a failed save still lets the later pictures be drawn.
    ok &= Scales(dir);
    ok &= Pumpkin(dir);
    return ok;
}
