// Pictures of the board's overlay, car shop and board guide, under UISprite/Home/: the gold
// pill, the round settings button and its three round switches (on and off), the pause
// button, the battle bar's track, fill and stage badges, the full-progress star, the boss
// warning banner, the welfare badge ring, the shop's lock and the four sparkle frames of the
// shine on high rows.
#include <string>

#include "PictureKit.h"

using namespace pk;

namespace {

Color H(const char* hex) { return Color::Hex(hex); }

// A round button: drop shadow, rim, radial body, a glossy cap.
void RoundButton(Picture& p, double cx, double cy, double r, const Color& light, const Color& dark,
                 const Color& rim) {
    Disc(p, cx, cy + 4, r + 2, H("#00000066"), H("#00000000"));
    Disc(p, cx, cy, r, rim, rim);
    Disc(p, cx, cy - 2, r - 5, light, dark);
    Disc(p, cx, cy - r * 0.45, r * 0.45, Color(1, 1, 1, 0.35), Color(1, 1, 1, 0));
}

void SoundGlyph(Picture& p, double x, double y, double k, const Color& c) {
    Polygon(p, {{x - 20 * k, y - 8 * k}, {x - 9 * k, y - 8 * k}, {x + 3 * k, y - 20 * k}, {x + 3 * k, y + 20 * k},
                {x - 9 * k, y + 8 * k}, {x - 20 * k, y + 8 * k}},
            c);
    Line(p, x + 10 * k, y - 8 * k, x + 13 * k, y, 5 * k, c);
    Line(p, x + 13 * k, y, x + 10 * k, y + 8 * k, 5 * k, c);
    Line(p, x + 17 * k, y - 15 * k, x + 22 * k, y, 5 * k, c);
    Line(p, x + 22 * k, y, x + 17 * k, y + 15 * k, 5 * k, c);
}
void MusicGlyph(Picture& p, double x, double y, double k, const Color& c) {
    Disc(p, x - 10 * k, y + 13 * k, 8 * k, c, c);
    Disc(p, x + 12 * k, y + 9 * k, 8 * k, c, c);
    Line(p, x - 3 * k, y + 13 * k, x - 3 * k, y - 17 * k, 5 * k, c);
    Line(p, x + 19 * k, y + 9 * k, x + 19 * k, y - 21 * k, 5 * k, c);
    Line(p, x - 3 * k, y - 17 * k, x + 19 * k, y - 21 * k, 7 * k, c);
}
void ShakeGlyph(Picture& p, double x, double y, double k, const Color& c) {
    RoundRect(p, x - 10 * k, y - 19 * k, 20 * k, 38 * k, 5 * k, c, c);
    RoundRect(p, x - 6 * k, y - 14 * k, 12 * k, 24 * k, 2 * k, c.Scaled(0.6), c.Scaled(0.6));
    for (double s : {-1.0, 1.0}) {
        Line(p, x + s * 17 * k, y - 10 * k, x + s * 17 * k, y + 10 * k, 4 * k, c);
        Line(p, x + s * 24 * k, y - 6 * k, x + s * 24 * k, y + 6 * k, 4 * k, c);
    }
}
void GearGlyph(Picture& p, double x, double y, double k, const Color& c, const Color& hole) {
    for (int i = 0; i < 8; ++i) {
        const double a = i * PI / 4;
        Line(p, x + std::cos(a) * 12 * k, y + std::sin(a) * 12 * k, x + std::cos(a) * 24 * k,
             y + std::sin(a) * 24 * k, 10 * k, c);
    }
    Disc(p, x, y, 19 * k, c, c);
    Disc(p, x, y, 8 * k, hole, hole);
}

using Glyph = void (*)(Picture&, double, double, double, const Color&);

// A round switch of the settings fold-out: green with a white glyph when on, grey with a
// red slash when off.
bool Switch(const std::filesystem::path& dir, const std::string& name, bool on, Glyph glyph) {
    Picture p(112, 112);
    if (on) RoundButton(p, 56, 54, 50, H("#7BE36A"), H("#2C9A3A"), H("#1A5E24"));
    else RoundButton(p, 56, 54, 50, H("#C3C8D0"), H("#7A828E"), H("#444A53"));
    glyph(p, 56, 54, 1.2, H("#FFFFFF"));
    if (!on) {
        Line(p, 24, 22, 88, 86, 11, H("#5A0E0E"));
        Line(p, 24, 22, 88, 86, 7, H("#FF4B4B"));
    }
    return Save(p, dir, name);
}

}  // namespace

PK_PICTURE_SET(Home) {
    bool ok = true;
    const auto dir = root / "UISprite/Home";
    {  // The gold counter's pill, sliced: dark glass with a warm rim.
        Picture p(96, 72);
        Shadow(p, 3, 6, 90, 62, 30, 4, 0.4);
        RoundRect(p, 2, 2, 92, 62, 31, H("#2B2F45"), H("#14172A"), 4, H("#F2B233"), 0.2);
        ok &= SaveSliced(p, dir, "gold_pill", 34, 34, 34, 34);
    }
    {  // The settings button: a blue disc with a white gear.
        Picture p(112, 112);
        RoundButton(p, 56, 54, 50, H("#5DB8FF"), H("#1E62C8"), H("#0E3573"));
        GearGlyph(p, 56, 54, 1.25, H("#FFFFFF"), H("#2A74D4"));
        ok &= Save(p, dir, "btn_setting");
    }
    ok &= Switch(dir, "sound_on", true, SoundGlyph);
    ok &= Switch(dir, "sound_off", false, SoundGlyph);
    ok &= Switch(dir, "music_on", true, MusicGlyph);
    ok &= Switch(dir, "music_off", false, MusicGlyph);
    ok &= Switch(dir, "shake_on", true, ShakeGlyph);
    ok &= Switch(dir, "shake_off", false, ShakeGlyph);
    {  // The pause button: orange disc, two white bars.
        Picture p(112, 112);
        RoundButton(p, 56, 54, 50, H("#FFC04D"), H("#E0701A"), H("#7A3508"));
        RoundRect(p, 36, 30, 14, 46, 5, H("#FFFFFF"), H("#F1F1F1"));
        RoundRect(p, 62, 30, 14, 46, 5, H("#FFFFFF"), H("#F1F1F1"));
        ok &= Save(p, dir, "btn_pause");
    }
    {  // The battle bar's track and fill, sliced.
        Picture t(64, 40);
        RoundRect(t, 1, 1, 62, 38, 19, H("#1A1D2E"), H("#2E3350"), 3, H("#0A0C16"));
        ok &= SaveSliced(t, dir, "bar_track", 20, 18, 20, 18);
        Picture f(64, 40);
        RoundRect(f, 1, 1, 62, 38, 19, H("#FFE066"), H("#F08A12"), 0, {}, 0.5);
        ok &= SaveSliced(f, dir, "bar_fill", 20, 18, 20, 18);
    }
    {  // Stage badges at the two ends of the bar: the current stage green, the next grey-blue.
        Picture c(96, 96);
        RoundButton(c, 48, 46, 42, H("#7BE36A"), H("#2C9A3A"), H("#1A5E24"));
        ok &= Save(c, dir, "stage_now");
        Picture n(96, 96);
        RoundButton(n, 48, 46, 42, H("#9AA9C8"), H("#4D5B7C"), H("#283249"));
        ok &= Save(n, dir, "stage_next");
    }
    {  // The full-progress mark: a gold star over the next stage's badge.
        Picture p(96, 96);
        Star(p, 48, 52, 44, 20, H("#9A5A00"));
        Star(p, 48, 49, 40, 18, H("#FFD23F"));
        Star(p, 44, 42, 16, 7, Color(1, 1, 1, 0.45));
        ok &= Save(p, dir, "total_end");
    }
    {  // The boss warning: a red banner with black-yellow hazard edges, sliced.
        Picture p(160, 120);
        Shadow(p, 4, 10, 152, 104, 18, 6, 0.45);
        RoundRect(p, 4, 6, 152, 104, 18, H("#E8372C"), H("#8E0F12"), 5, H("#3A0406"), 0.25);
        for (int i = 0; i < 10; ++i) {
            const double x = 8 + i * 16;
            Polygon(p, {{x, 12}, {x + 8, 12}, {x + 2, 24}, {x - 6, 24}}, H("#FFD23F"));
            Polygon(p, {{x, 92}, {x + 8, 92}, {x + 2, 104}, {x - 6, 104}}, H("#FFD23F"));
        }
        ok &= SaveSliced(p, dir, "boss_banner", 40, 40, 40, 40);
    }
    {  // The welfare badge: a gold ring that its fill picture sits in.
        Picture p(128, 128);
        Disc(p, 64, 68, 60, H("#00000055"), H("#00000000"));
        Ring(p, 64, 64, 50, 60, H("#F2B233"));
        Ring(p, 64, 64, 46, 50, H("#7A4A08"));
        ok &= Save(p, dir, "welfare_ring");
        Picture f(128, 128);
        Disc(f, 64, 64, 46, H("#7CFF6B88"), H("#2C9A3A88"));
        ok &= Save(f, dir, "welfare_fill");
    }
    {  // The shop's lock for a level not yet for sale.
        Picture p(64, 64);
        Ring(p, 32, 24, 11, 17, H("#C9CED6"));
        RoundRect(p, 10, 26, 44, 32, 7, H("#FFD65C"), H("#D08A10"), 3, H("#6B4306"), 0.3);
        Disc(p, 32, 40, 5, H("#4A2E04"), H("#4A2E04"));
        Line(p, 32, 40, 32, 50, 4, H("#4A2E04"));
        ok &= Save(p, dir, "lock");
    }
    // The shine on high rows: a four-pointed sparkle that grows, flashes and fades.
    const double sizes[4] = {10, 22, 30, 16};
    const double alphas[4] = {0.5, 0.9, 1.0, 0.6};
    for (int f = 0; f < 4; ++f) {
        Picture p(96, 96);
        const double s = sizes[f];
        const Color c = Color(1, 0.97, 0.75, alphas[f]);
        Disc(p, 48, 48, s * 0.9, Color(1, 1, 0.8, alphas[f] * 0.6), Color(1, 1, 0.8, 0));
        Polygon(p, {{48, 48 - s * 1.5}, {48 + s * 0.22, 48 - s * 0.22}, {48 + s * 1.5, 48}, {48 + s * 0.22, 48 + s * 0.22},
                    {48, 48 + s * 1.5}, {48 - s * 0.22, 48 + s * 0.22}, {48 - s * 1.5, 48}, {48 - s * 0.22, 48 - s * 0.22}},
                c);
        ok &= Save(p, dir, "shan_" + std::to_string(f));
    }
    return ok;
}
