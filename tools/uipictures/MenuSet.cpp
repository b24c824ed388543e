// Pictures of the main menu and its shop and upgrade tabs, under UISprite/MainMenuPanel/:
// the bars and tabs (Menu/), the six switch pictures (Set/, in the order the switches index
// them), the five tanks (Tanks/) and the eight lottery outcomes (Attributes/).
#include <tuple>

#include "PictureKit.h"

using namespace pk;

namespace {

Color H(const char* hex) { return Color::Hex(hex); }

// A rounded card, sliced, with a drop shadow and a glossy top.
bool Card(const std::filesystem::path& dir, const std::string& name, const char* top, const char* bottom,
          const char* rim, double gloss = 0.25) {
    Picture p(128, 128);
    Shadow(p, 6, 10, 116, 112, 28, 7, 0.40);
    RoundRect(p, 4, 4, 120, 114, 28, H(top), H(bottom), 5, H(rim), gloss);
    return SaveSliced(p, dir, name, 40, 40, 40, 40);
}

// A toggle switch: a track and a knob at the left (off) or right (on), a glyph in the knob.
bool Switch(const std::filesystem::path& dir, const std::string& name, bool on,
            const std::function<void(Picture&, double, double, const Color&)>& glyph) {
    Picture p(112, 56);
    Shadow(p, 3, 5, 106, 48, 24, 3, 0.35);
    if (on) RoundRect(p, 2, 2, 108, 50, 25, H("#7BE05A"), H("#2F9E2A"), 3, H("#1D6B1B"), 0.3);
    else RoundRect(p, 2, 2, 108, 50, 25, H("#B9BEC6"), H("#7D8591"), 3, H("#4E545C"), 0.3);
    const double kx = on ? 84 : 28, ky = 27;
    Disc(p, kx, ky + 2, 22, H("#00000055"), H("#00000000"));
    Disc(p, kx, ky, 21, H("#FFFFFF"), H("#DCE2EA"));
    glyph(p, kx, ky, on ? H("#2F9E2A") : H("#7D8591"));
    return Save(p, dir, name);
}

void NoteGlyph(Picture& p, double x, double y, const Color& c) {
    Disc(p, x - 5, y + 8, 5, c, c);
    Line(p, x - 1, y + 8, x - 1, y - 10, 3, c);
    Line(p, x - 1, y - 10, x + 8, y - 6, 3, c);
}
void ShakeGlyph(Picture& p, double x, double y, const Color& c) {
    RoundRect(p, x - 6, y - 11, 12, 22, 3, c, c);
    Line(p, x - 11, y - 6, x - 11, y + 6, 2, c);
    Line(p, x + 11, y - 6, x + 11, y + 6, 2, c);
}
void SoundGlyph(Picture& p, double x, double y, const Color& c) {
    Polygon(p, {{x - 12, y - 4}, {x - 6, y - 4}, {x + 1, y - 11}, {x + 1, y + 11}, {x - 6, y + 4}, {x - 12, y + 4}}, c);
    Line(p, x + 6, y - 5, x + 8, y, 3, c);
    Line(p, x + 8, y, x + 6, y + 5, 3, c);
    Line(p, x + 11, y - 9, x + 14, y, 3, c);
    Line(p, x + 14, y, x + 11, y + 9, 3, c);
}

// A tank seen from the side: tracks, hull, turret, barrel, in its colours.
bool Tank(const std::filesystem::path& dir, const std::string& name, const char* light, const char* dark,
          const char* accent, int barrels) {
    Picture p(220, 200);
    Shadow(p, 22, 150, 176, 36, 18, 8, 0.35);
    // barrels first, under the turret
    for (int i = 0; i < barrels; ++i) {
        const double off = (i - (barrels - 1) / 2.0) * 20;
        RoundRect(p, 102 + off, 10, 16, 80, 6, H("#D9DEE6"), H("#7D8591"), 2, H("#3A3F47"));
        RoundRect(p, 98 + off, 6, 24, 16, 5, H(accent), H(dark), 2, H("#3A3F47"));
    }
    RoundRect(p, 20, 132, 180, 46, 22, H("#5A606B"), H("#2C3038"), 3, H("#1B1E24"));
    for (int i = 0; i < 6; ++i) Disc(p, 42 + i * 27, 155, 11, H("#9AA1AC"), H("#4E545C"));
    RoundRect(p, 28, 92, 164, 50, 16, H(light), H(dark), 4, H("#2A2A2A"), 0.35);
    RoundRect(p, 60, 56, 100, 52, 24, H(light), H(dark), 4, H("#2A2A2A"), 0.4);
    Star(p, 110, 82, 13, 6, H(accent));
    return Save(p, dir, name);
}

// A round outcome icon: a coloured disc with a white glyph.
Picture IconBase(const char* top, const char* bottom) {
    Picture p(112, 112);
    Disc(p, 56, 60, 50, H("#00000066"), H("#00000000"));
    Disc(p, 56, 56, 48, H("#FFFFFF"), H("#DDE3EA"));
    Disc(p, 56, 56, 43, H(top), H(bottom));
    Disc(p, 42, 38, 16, Color(1, 1, 1, 0.45), Color(1, 1, 1, 0));
    return p;
}

}  // namespace

PK_PICTURE_SET(Menu) {
    const auto base = root / "UISprite/MainMenuPanel";
    const auto menu = base / "Menu";
    bool ok = true;

    {  // The menu's backdrop: a deep blue sky fading to violet, soft light spots.
        Picture p(150, 267);
        p.Fill([](double, double) { return 1.0; },
               [](double, double y) { return H("#2A4C8F").Mix(H("#2B1F5C"), y / 267.0); });
        Disc(p, 30, 40, 40, Color(1, 1, 1, 0.10), Color(1, 1, 1, 0));
        Disc(p, 125, 120, 55, Color(1, 1, 1, 0.07), Color(1, 1, 1, 0));
        Disc(p, 40, 220, 45, Color(1, 1, 1, 0.06), Color(1, 1, 1, 0));
        ok &= Save(p, menu, "bg");
    }
    {  // Top and bottom bars.
        Picture p(96, 96);
        RoundRect(p, 0, -30, 96, 122, 30, H("#3B5FB0"), H("#1E3470"), 4, H("#0F1C40"), 0.25);
        ok &= SaveSliced(p, menu, "topbar", 36, 36, 36, 36);
        Picture q(96, 96);
        Shadow(q, 0, 4, 96, 110, 30, 6, 0.5);
        RoundRect(q, 0, 6, 96, 120, 30, H("#34509A"), H("#1A2A5C"), 4, H("#0F1C40"), 0.2);
        ok &= SaveSliced(q, menu, "bottombar", 36, 36, 36, 36);
    }
    {  // The counter pill.
        Picture p(96, 64);
        RoundRect(p, 2, 4, 92, 56, 28, H("#0E1A3A"), H("#1B2C5A"), 3, H("#5C7CC8"));
        ok &= SaveSliced(p, menu, "counter_pill", 32, 30, 32, 30);
    }
    {  // The settings gear.
        Picture p(96, 96);
        Disc(p, 48, 52, 40, H("#00000055"), H("#00000000"));
        std::vector<std::pair<double, double>> teeth;
        for (int i = 0; i < 16; ++i) {
            const double a = i * PI / 8, r = i % 2 ? 30 : 40;
            const double a0 = a - PI / 16 * 0.6, a1 = a + PI / 16 * 0.6;
            teeth.push_back({48 + r * std::cos(a0), 48 + r * std::sin(a0)});
            teeth.push_back({48 + r * std::cos(a1), 48 + r * std::sin(a1)});
        }
        Polygon(p, teeth, H("#C9D3E6"));
        Disc(p, 48, 48, 30, H("#F4F7FC"), H("#A9B6CE"));
        Disc(p, 48, 48, 12, H("#2A3F78"), H("#3B5FB0"));
        ok &= Save(p, menu, "gear");
    }
    ok &= Card(menu, "set_panel", "#FFF6E0", "#F2DDB0", "#8A5A2B", 0.1);
    {  // The selected tab: a raised golden plate; and the glow under it.
        Picture p(96, 96);
        Shadow(p, 4, 8, 88, 84, 26, 5, 0.4);
        RoundRect(p, 4, 4, 88, 84, 26, H("#FFD86B"), H("#F08C1A"), 4, H("#A24E06"), 0.35);
        ok &= SaveSliced(p, menu, "tab_selected", 32, 32, 32, 32);
        Picture q(128, 128);
        Disc(q, 64, 64, 62, Color(1.0, 0.93, 0.55, 0.75), Color(1.0, 0.8, 0.3, 0.0));
        ok &= Save(q, menu, "tab_light");
    }
    {  // Tab icons: a shop bag, a map flag, an up arrow.
        Picture p(96, 96);
        RoundRect(p, 16, 34, 64, 52, 10, H("#FF8A5C"), H("#E0452A"), 3, H("#8A2210"), 0.3);
        Ring(p, 48, 34, 12, 17, H("#8A2210"));
        RoundRect(p, 16, 34, 64, 8, 3, H("#FFC24A"), H("#F07A12"));
        Star(p, 48, 62, 12, 5, H("#FFE680"));
        ok &= Save(p, menu, "icon_shop");
        Picture q(96, 96);
        Line(q, 30, 14, 30, 86, 7, H("#6B4A2B"));
        Polygon(q, {{33, 16}, {80, 28}, {33, 46}}, H("#E0362A"));
        Polygon(q, {{33, 20}, {70, 28}, {33, 38}}, H("#FF8A7A"));
        Disc(q, 30, 86, 10, H("#7BE05A"), H("#2F9E2A"));
        ok &= Save(q, menu, "icon_stage");
        Picture r(96, 96);
        Disc(r, 48, 50, 40, H("#7BE05A"), H("#2F9E2A"));
        Polygon(r, {{48, 18}, {74, 48}, {58, 48}, {58, 76}, {38, 76}, {38, 48}, {22, 48}}, H("#FFFFFF"));
        ok &= Save(r, menu, "icon_upgrade");
    }

    // Switches: music off/on, vibration off/on, sound off/on (the order the menu indexes them).
    const auto set = base / "Set";
    ok &= Switch(set, "0_music_off", false, NoteGlyph);
    ok &= Switch(set, "1_music_on", true, NoteGlyph);
    ok &= Switch(set, "2_shake_off", false, ShakeGlyph);
    ok &= Switch(set, "3_shake_on", true, ShakeGlyph);
    ok &= Switch(set, "4_sound_off", false, SoundGlyph);
    ok &= Switch(set, "5_sound_on", true, SoundGlyph);

    // Tanks 101 to 501, in tank order.
    const auto tanks = base / "Tanks";
    ok &= Tank(tanks, "0_tank101", "#8EE06A", "#3C9A34", "#FFE680", 1);
    ok &= Tank(tanks, "1_tank201", "#6CC8FF", "#2A6FD0", "#FFFFFF", 2);
    ok &= Tank(tanks, "2_tank301", "#FFB25C", "#D9601A", "#FFF1B0", 2);
    ok &= Tank(tanks, "3_tank401", "#C79BFF", "#6E3CC8", "#FFD6FF", 3);
    ok &= Tank(tanks, "4_tank501", "#FF7A7A", "#B8231E", "#FFE680", 3);

    // Lottery outcomes 0..7: fire speed, fire power, ability delay, ability power, skill
    // power, gold, diamonds, nothing.
    const auto att = base / "Attributes";
    const Color W(1, 1, 1);
    {
        Picture p = IconBase("#FFB36B", "#E8591E");
        for (int i = 0; i < 3; ++i) {
            const double x = 36 + i * 16;
            Line(p, x, 38, x + 14, 56, 7, W);
            Line(p, x + 14, 56, x, 74, 7, W);
        }
        ok &= Save(p, att, "0_FireSpeed");
    }
    {
        Picture p = IconBase("#FF7A66", "#C8231A");
        Polygon(p, {{56, 24}, {74, 52}, {68, 86}, {44, 86}, {38, 52}}, H("#FFD86B"));
        Polygon(p, {{56, 42}, {66, 60}, {62, 80}, {50, 80}, {46, 60}}, W);
        ok &= Save(p, att, "1_FirePower");
    }
    {
        Picture p = IconBase("#6CC8FF", "#2A6FD0");
        Ring(p, 56, 58, 24, 30, W);
        Line(p, 56, 58, 56, 40, 6, W);
        Line(p, 56, 58, 70, 66, 6, W);
        RoundRect(p, 48, 20, 16, 8, 3, W, W);
        ok &= Save(p, att, "2_AbilityDelay");
    }
    {
        Picture p = IconBase("#C79BFF", "#6E3CC8");
        Polygon(p, {{62, 18}, {36, 62}, {54, 62}, {46, 94}, {78, 46}, {60, 46}}, H("#FFF36B"));
        ok &= Save(p, att, "3_AbilityPower");
    }
    {
        Picture p = IconBase("#8EE06A", "#2F8E2A");
        Polygon(p, {{56, 18}, {68, 36}, {68, 74}, {44, 74}, {44, 36}}, W);
        Polygon(p, {{44, 60}, {34, 80}, {44, 76}}, H("#FFD86B"));
        Polygon(p, {{68, 60}, {78, 80}, {68, 76}}, H("#FFD86B"));
        Polygon(p, {{48, 76}, {64, 76}, {56, 94}}, H("#FF8A3A"));
        ok &= Save(p, att, "4_SkillPower");
    }
    {
        Picture p = IconBase("#FFE680", "#F0A01A");
        Disc(p, 56, 58, 26, H("#A8630A"), H("#A8630A"));
        Disc(p, 56, 56, 24, H("#FFF3A0"), H("#F4A81C"));
        Star(p, 56, 56, 13, 6, H("#D98A12"));
        ok &= Save(p, att, "5_Gold");
    }
    {
        Picture p = IconBase("#9FE4FF", "#2A8AE0");
        Polygon(p, {{32, 46}, {44, 30}, {68, 30}, {80, 46}, {56, 86}}, H("#1B6FD1"));
        Polygon(p, {{36, 46}, {46, 33}, {66, 33}, {76, 46}}, H("#CFF3FF"));
        Polygon(p, {{36, 48}, {76, 48}, {56, 80}}, H("#6FD0FF"));
        ok &= Save(p, att, "6_Diamond");
    }
    {
        Picture p = IconBase("#C9CED6", "#7D8591");
        Line(p, 40, 40, 72, 72, 9, W);
        Line(p, 72, 40, 40, 72, 9, W);
        ok &= Save(p, att, "7_empty");
    }
    // The shop's and the upgrades' own pieces.
    const auto shop = base / "Shop";
    {  // Funnel (an hourglass) for the free-gold countdown.
        Picture p(96, 120);
        RoundRect(p, 14, 4, 68, 12, 5, H("#C98A4A"), H("#8A5A2B"));
        RoundRect(p, 14, 104, 68, 12, 5, H("#C98A4A"), H("#8A5A2B"));
        Polygon(p, {{22, 16}, {74, 16}, {52, 60}, {74, 104}, {22, 104}, {44, 60}}, H("#DDF4FF"));
        Polygon(p, {{30, 24}, {66, 24}, {48, 52}}, H("#FFD24A"));
        Polygon(p, {{48, 74}, {68, 100}, {28, 100}}, H("#F4A81C"));
        Line(p, 48, 54, 48, 98, 2, H("#FFD24A"));
        ok &= Save(p, shop, "funnel");
    }
    {  // A four-pointed sparkle.
        Picture p(48, 48);
        Polygon(p, {{24, 0}, {29, 19}, {48, 24}, {29, 29}, {24, 48}, {19, 29}, {0, 24}, {19, 19}}, H("#FFF7C2"));
        Disc(p, 24, 24, 8, Color(1, 1, 1), Color(1, 1, 0.8, 0.2));
        ok &= Save(p, shop, "star");
    }
    {  // The halo that turns behind a deal's prize: soft rays.
        Picture p(200, 200);
        Disc(p, 100, 100, 96, Color(1, 0.95, 0.6, 0.55), Color(1, 0.85, 0.3, 0));
        for (int i = 0; i < 12; ++i) {
            const double a = i * PI / 6, b = a + PI / 18;
            Polygon(p, {{100, 100}, {100 + 98 * std::cos(a), 100 + 98 * std::sin(a)}, {100 + 98 * std::cos(b), 100 + 98 * std::sin(b)}},
                    Color(1, 0.97, 0.75, 0.35));
        }
        ok &= Save(p, shop, "aureole");
    }
    {  // The red dot on a button with something to take.
        Picture p(40, 40);
        Disc(p, 20, 21, 18, H("#7A1410"), H("#7A1410"));
        Disc(p, 20, 20, 16, H("#FF7A66"), H("#E0261A"));
        Disc(p, 15, 14, 5, Color(1, 1, 1, 0.7), Color(1, 1, 1, 0));
        ok &= Save(p, shop, "red_point");
    }
    {  // A video sign: a play triangle on a small screen.
        Picture p(64, 48);
        RoundRect(p, 2, 2, 60, 44, 10, H("#FFFFFF"), H("#DCE2EA"), 3, H("#2A6FD0"));
        Polygon(p, {{25, 12}, {44, 24}, {25, 36}}, H("#2A6FD0"));
        ok &= Save(p, shop, "video");
    }
    ok &= Card(shop, "card_video", "#8FB8FF", "#4B6FD8", "#243C8A", 0.3);
    ok &= Card(shop, "card_buy", "#FFD98A", "#F0A03A", "#8A5014", 0.3);
    ok &= Card(shop, "card_free", "#A8EC8A", "#45B24A", "#1D6B1B", 0.3);
    {  // The pile of gold a deal gives.
        Picture p(128, 112);
        for (int i = 0; i < 6; ++i) {
            const double x = 24 + (i % 3) * 40, y = 72 - (i / 3) * 30 + (i % 2) * 6;
            Disc(p, x, y + 3, 22, H("#A8630A"), H("#A8630A"));
            Disc(p, x, y, 20, H("#FFE680"), H("#F4A81C"));
            Star(p, x, y, 9, 4, H("#D98A12"));
        }
        ok &= Save(p, shop, "gold_pile");
    }

    const auto up = base / "Upgrade";
    {  // The frame of the tank shown, and the tick of the tank in use.
        Picture p(64, 64);
        const Color y = H("#FFD24A");
        Line(p, 18, 5, 46, 5, 6, y);
        Line(p, 18, 59, 46, 59, 6, y);
        Line(p, 5, 18, 5, 46, 6, y);
        Line(p, 59, 18, 59, 46, 6, y);
        for (int i = 0; i <= 8; ++i) {  // the rounded corners, as short strokes
            const double a0 = PI / 2 * i / 8, a1 = PI / 2 * (i + 1) / 8;
            for (auto [cx, cy, q] : {std::tuple{18.0, 18.0, 2}, std::tuple{46.0, 18.0, 3}, std::tuple{46.0, 46.0, 0},
                                     std::tuple{18.0, 46.0, 1}}) {
                const double b0 = a0 + q * PI / 2, b1 = a1 + q * PI / 2;
                Line(p, cx + 13 * std::cos(b0), cy + 13 * std::sin(b0), cx + 13 * std::cos(b1), cy + 13 * std::sin(b1), 6, y);
            }
        }
        ok &= SaveSliced(p, up, "select_frame", 22, 22, 22, 22);
        Picture q(48, 48);
        Disc(q, 24, 25, 22, H("#1D6B1B"), H("#1D6B1B"));
        Disc(q, 24, 23, 20, H("#9BEA6A"), H("#34A52C"));
        Line(q, 13, 24, 21, 32, 6, Color(1, 1, 1));
        Line(q, 21, 32, 35, 15, 6, Color(1, 1, 1));
        ok &= Save(q, up, "pitch_on");
    }
    {  // A tank's slot in the selector.
        Picture p(64, 64);
        RoundRect(p, 2, 2, 60, 60, 16, H("#2E4A8C"), H("#1B2C5A"), 3, H("#5C7CC8"));
        ok &= SaveSliced(p, up, "tank_slot", 22, 22, 22, 22);
    }
    ok &= Card(up, "tank_card", "#3F63B8", "#22397A", "#101E48", 0.2);
    {  // An attribute row, its bright flash, and the up arrow that blinks.
        Picture p(96, 64);
        RoundRect(p, 2, 2, 92, 60, 18, H("#FFF6E0"), H("#EBD3A0"), 3, H("#A87A3E"));
        ok &= SaveSliced(p, up, "row", 30, 28, 30, 28);
        Picture q(96, 64);
        RoundRect(q, 2, 2, 92, 60, 18, Color(1, 0.95, 0.55, 0.85), Color(1, 0.8, 0.25, 0.6), 4, H("#FFF3A0"));
        ok &= SaveSliced(q, up, "row_bright", 30, 28, 30, 28);
        Picture r(48, 56);
        Polygon(r, {{24, 2}, {46, 28}, {33, 28}, {33, 54}, {15, 54}, {15, 28}, {2, 28}}, H("#2F9E2A"));
        Polygon(r, {{24, 8}, {40, 26}, {29, 26}, {29, 50}, {19, 50}, {19, 26}, {8, 26}}, H("#9BEA6A"));
        ok &= Save(r, up, "arrow_up");
    }
    {  // The glow that breathes behind the upgrade button.
        Picture p(160, 96);
        RoundRect(p, 0, 0, 160, 96, 44, Color(1, 0.95, 0.5, 0.7), Color(1, 0.75, 0.2, 0.3));
        ok &= SaveSliced(p, up, "btn_glow", 48, 46, 48, 46);
    }
    {  // The lottery's board and its three slots.
        ok &= Card(up, "lottery_panel", "#5B3FB8", "#2E1F6E", "#FFD24A", 0.2);
        Picture p(96, 96);
        RoundRect(p, 4, 4, 88, 88, 22, H("#1B1240"), H("#2E1F6E"), 5, H("#FFD24A"));
        ok &= SaveSliced(p, up, "slot", 30, 30, 30, 30);
    }
    return ok;
}
