// Pictures of the first-battle guide and the board's popups: the pointing hand, the swipe
// arrow, stars, the turning light, the two welfare offers and one tank picture per board level
// (colour, barrels and pips change with the level so neighbours never look alike).
#include <string>

#include "PictureKit.h"

using namespace pk;

namespace {

Color Hsv(double h, double s, double v) {
    h = std::fmod(h, 360.0) / 60.0;
    int i = int(h);
    double f = h - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
        case 0: return {v, t, p};
        case 1: return {q, v, p};
        case 2: return {p, v, t};
        case 3: return {p, q, v};
        case 4: return {t, p, v};
        default: return {v, p, q};
    }
}

bool Tank(const std::filesystem::path& dir, int level) {
    Picture p(160, 160);
    const Color body = Hsv((level - 1) * 137.5, 0.55 + 0.015 * (level % 10), 0.95 - 0.012 * level);
    const Color dark = body.Scaled(0.55);
    const int barrels = 1 + (level - 1) / 9;  // 1, 2 or 3
    Shadow(p, 14, 110, 132, 34, 16, 6, 0.35);
    // Barrels first, under the turret.
    for (int b = 0; b < barrels; ++b) {
        double x = 80 + (b - (barrels - 1) / 2.0) * 18;
        Line(p, x, 70, x, 14, 11, Color::Hex("#3A3F47"));
        Line(p, x, 66, x, 18, 6, Color::Hex("#8C96A3"));
    }
    RoundRect(p, 12, 96, 136, 40, 18, Color::Hex("#4A4F57"), Color::Hex("#24272C"), 3, Color::Hex("#15171A"));
    for (int w = 0; w < 6; ++w) Disc(p, 27 + w * 21.2, 116, 8, Color::Hex("#9AA3AE"), Color::Hex("#4E555E"));
    RoundRect(p, 20, 70, 120, 40, 14, body, dark, 3, dark.Scaled(0.6), 0.4);
    Disc(p, 80, 74, 30, body.Mix(Color(1, 1, 1), 0.25), dark);
    Ring(p, 80, 74, 27, 30, dark.Scaled(0.7));
    // Pips: one to five, for the level within its group of five.
    const int pips = (level - 1) % 5 + 1;
    for (int i = 0; i < pips; ++i)
        Star(p, 80 + (i - (pips - 1) / 2.0) * 19, 90, 8, 3.6, Color::Hex("#FFE066"));
    // A crown ring on the turret for every group of five reached.
    for (int g = 0; g < (level - 1) / 5; ++g) Ring(p, 80, 74, 10 + g * 4.0, 12 + g * 4.0, Color::Hex("#FFF3B0"));
    return Save(p, dir, "car" + std::to_string(level));
}

}  // namespace

PK_PICTURE_SET(Popups) {
    bool ok = true;
    const auto guide = root / "UISprite/Guide";
    {  // The pointing hand: the tip of the index finger at the top-left corner region.
        Picture p(128, 160);
        const Color skin = Color::Hex("#FFE2C2"), skinDark = Color::Hex("#F0B98A"), rim = Color::Hex("#6B3B1E");
        Shadow(p, 26, 48, 86, 100, 30, 6, 0.35);
        RoundRect(p, 22, 6, 30, 92, 15, skin, skinDark, 4, rim);           // index finger
        RoundRect(p, 22, 62, 88, 76, 28, skin, skinDark, 4, rim, 0.3);     // palm and fist
        for (int k = 0; k < 3; ++k) Line(p, 56 + k * 16, 72, 56 + k * 16, 92, 3, rim.WithAlpha(0.6));
        RoundRect(p, 30, 132, 74, 24, 8, Color::Hex("#4FA3FF"), Color::Hex("#2568C8"), 3, Color::Hex("#163E7A"));
        Disc(p, 37, 20, 5, Color(1, 1, 1, 0.8), Color(1, 1, 1, 0));
        ok &= Save(p, guide, "finger");
    }
    {  // The swipe arrow: a glowing shaft with a head, pointing up.
        Picture p(120, 220);
        Polygon(p, {{60, 4}, {114, 70}, {80, 70}, {80, 214}, {40, 214}, {40, 70}, {6, 70}}, Color::Hex("#1E6B2A"));
        Polygon(p, {{60, 14}, {102, 64}, {74, 64}, {74, 206}, {46, 206}, {46, 64}, {18, 64}}, Color::Hex("#7CFF6B"));
        Polygon(p, {{60, 24}, {88, 58}, {66, 58}, {66, 198}, {54, 198}, {54, 58}, {32, 58}}, Color::Hex("#D8FFC9"));
        ok &= Save(p, guide, "arrow");
    }
    const auto pop = root / "UISprite/Popups";
    {
        Picture p(96, 96);
        Star(p, 48, 52, 44, 20, Color::Hex("#B86A00"));
        Star(p, 48, 49, 40, 18, Color::Hex("#FFD23F"));
        Star(p, 44, 42, 16, 7, Color(1, 1, 1, 0.45));
        ok &= Save(p, pop, "star_on");
    }
    {
        Picture p(96, 96);
        Star(p, 48, 52, 44, 20, Color::Hex("#6E6A63"));
        Star(p, 48, 49, 40, 18, Color::Hex("#C9C3B8"));
        ok &= Save(p, pop, "star_off");
    }
    {  // The turning light behind a new tank: soft rays.
        Picture p(256, 256);
        for (int r = 0; r < 12; ++r) {
            double a0 = r * PI / 6, a1 = a0 + PI / 14;
            Polygon(p, {{128, 128}, {128 + 130 * std::cos(a0), 128 + 130 * std::sin(a0)},
                        {128 + 130 * std::cos(a1), 128 + 130 * std::sin(a1)}},
                    Color::Hex("#FFF2A8").WithAlpha(0.55));
        }
        Disc(p, 128, 128, 70, Color::Hex("#FFFBE0").WithAlpha(0.9), Color::Hex("#FFE27A").WithAlpha(0));
        ok &= Save(p, pop, "light");
    }
    {  // Offer 1, double earnings: two coins with an up arrow.
        Picture p(160, 160);
        Disc(p, 80, 80, 76, Color::Hex("#FFF1B8"), Color::Hex("#FFB93C").WithAlpha(0.0));
        for (int k = 0; k < 2; ++k) {
            double cx = 58 + k * 44, cy = 92 - k * 20;
            Disc(p, cx, cy + 2, 30, Color::Hex("#A8630A"), Color::Hex("#A8630A"));
            Disc(p, cx, cy, 28, Color::Hex("#FFE680"), Color::Hex("#F4A81C"));
            Star(p, cx, cy, 13, 6, Color::Hex("#D98A12"));
        }
        Polygon(p, {{128, 18}, {150, 46}, {136, 46}, {136, 70}, {120, 70}, {120, 46}, {106, 46}},
                Color::Hex("#2FBF3A"));
        ok &= Save(p, pop, "offer_earn");
    }
    {  // Offer 2, double falling: coins raining down.
        Picture p(160, 160);
        Disc(p, 80, 80, 76, Color::Hex("#D9F1FF"), Color::Hex("#6CC8FF").WithAlpha(0.0));
        const double at[5][2] = {{40, 40}, {92, 30}, {124, 70}, {60, 96}, {104, 122}};
        for (auto& c : at) {
            Line(p, c[0], c[1] - 26, c[0], c[1] - 6, 5, Color::Hex("#FFFFFF").WithAlpha(0.8));
            Disc(p, c[0], c[1] + 1, 17, Color::Hex("#A8630A"), Color::Hex("#A8630A"));
            Disc(p, c[0], c[1], 15, Color::Hex("#FFE680"), Color::Hex("#F4A81C"));
        }
        ok &= Save(p, pop, "offer_fall");
    }
    {  // The ribbon over popup cards.
        Picture p(128, 64);
        Shadow(p, 6, 8, 116, 50, 18, 5, 0.35);
        RoundRect(p, 4, 4, 120, 52, 20, Color::Hex("#FF8A4A"), Color::Hex("#E0402A"), 4, Color::Hex("#8F2414"), 0.35);
        ok &= SaveSliced(p, pop, "ribbon", 28, 28, 28, 28);
    }
    {  // The rewarded-video mark on buttons: a white screen with a play triangle.
        Picture p(64, 64);
        RoundRect(p, 4, 10, 56, 44, 10, Color(1, 1, 1), Color::Hex("#E2ECF5"), 3, Color::Hex("#1D6B1B"));
        Polygon(p, {{26, 22}, {26, 42}, {42, 32}}, Color::Hex("#2F9E2A"));
        ok &= Save(p, pop, "video");
    }
    {  // The dimmed glow behind the offline coin.
        Picture p(200, 200);
        Disc(p, 100, 100, 98, Color::Hex("#FFF4C2").WithAlpha(0.95), Color::Hex("#FFD36B").WithAlpha(0.0));
        ok &= Save(p, pop, "glow");
    }
    const auto cars = root / "UISprite/Cars";
    for (int level = 1; level <= 25; ++level) ok &= Tank(cars, level);
    return ok;
}
