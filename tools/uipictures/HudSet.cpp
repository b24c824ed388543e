// Pictures of the battle HUD and the two result windows: the result button in its five
// states, its glow, the stage bar, the fragment and upgrade marks, the chests.
#include <cmath>

#include "PictureKit.h"

using namespace pk;

namespace {

// Draws the battle HUD and result window pictures in code and writes them to three folders below
// the given root. Each block paints a fresh canvas from back to front, so shadows and dark
// outlines come first and highlights last; swapping calls hides parts. Pieces meant to stretch are
// saved with slice borders, the others whole. Every save result is folded into one flag with &=,
// which does not short-circuit, so one failure makes the set return false but the remaining
// pictures are still attempted.
bool StateButton(const std::filesystem::path& dir, const std::string& name, const char* top, const char* bottom,
                 const char* rim) {
    Picture p(120, 120);
    Shadow(p, 8, 14, 104, 98, 34, 8, 0.4);
    // The body starts at 6 with corner radius 34, so its corners end at 40, exactly the slice
    // border passed below. Change the inset or the radius and the border has to follow, or the
    // curve would reach into the stretched middle.
    RoundRect(p, 6, 6, 108, 100, 34, Color::Hex(top), Color::Hex(bottom), 5, Color::Hex(rim), 0.4);
    return SaveSliced(p, dir, name, 40, 40, 40, 40);
}

}  // namespace

PK_PICTURE_SET(Hud) {
    bool ok = true;
    const auto result = root / "UISprite/SettlementPanel";
    // In the order of the button states: video revive, diamond revive, upgrade, next, home.
    const auto buttons = result / "Button";
    // The digit in front of each name keeps name order equal to state order; a new state needs the
    // next digit, and renaming one would move it.
    ok &= StateButton(buttons, "0_video", "#D6A6FF", "#8A3FE6", "#55209A");
    ok &= StateButton(buttons, "1_diamond", "#7FD6FF", "#2A86E8", "#174F9C");
    ok &= StateButton(buttons, "2_upgrade", "#FFD36A", "#F28A16", "#A85406");
    ok &= StateButton(buttons, "3_next", "#8CEB66", "#2FA52C", "#1B6E1A");
    ok &= StateButton(buttons, "4_home", "#FF9A86", "#E0402E", "#9A231A");
    {  // The soft glow pulsing behind the button.
        Picture p(160, 160);
        RoundRect(p, 10, 10, 140, 140, 60, Color(1, 1, 0.85, 0.55), Color(1, 0.9, 0.5, 0.35));
        // A second, smaller box lies 14 pixels inside the first. Both are translucent, so the
        // middle builds up stronger than the edge and the glow seems to fall off.
        RoundRect(p, 24, 24, 112, 112, 48, Color(1, 1, 0.9, 0.5), Color(1, 0.95, 0.6, 0.5));
        ok &= SaveSliced(p, result, "btn_glow", 64, 64, 64, 64);
    }
    {  // The stage bar's trough and fill.
        Picture p(64, 40);
        RoundRect(p, 1, 1, 62, 38, 18, Color::Hex("#1C2438"), Color::Hex("#2C3752"), 3, Color::Hex("#0E1320"));
        // Borders of 22 and 18 on a 64 by 40 canvas leave a middle of 20 by 4, so the bar is made
        // to grow mainly in length.
        ok &= SaveSliced(p, result, "bar_bg", 22, 18, 22, 18);
    }
    {
        Picture p(64, 32);
        // The rim width is 0, so its colour is left empty; both are passed only to reach the last
        // argument.
        RoundRect(p, 1, 1, 62, 30, 14, Color::Hex("#9BF46E"), Color::Hex("#33B52E"), 0, {}, 0.5);
        ok &= SaveSliced(p, result, "bar_fill", 18, 14, 18, 14);
    }
    {  // The round badge at each end of the bar; the right one lights up after a win.
        Picture p(96, 96);
        Disc(p, 48, 50, 44, Color::Hex("#0E1320"), Color::Hex("#0E1320"));
        // The front disc is smaller and 2 higher than the dark one. The back spans 6 to 94 and the
        // front 8 to 88, so the rim shows 2 pixels at the top and 6 at the bottom, which gives the
        // badge its thickness.
        Disc(p, 48, 48, 40, Color::Hex("#5A6A8E"), Color::Hex("#2C3752"));
        ok &= Save(p, result, "bar_end");
        Picture lit(96, 96);
        Disc(lit, 48, 50, 46, Color::Hex("#8A4B06"), Color::Hex("#8A4B06"));
        Disc(lit, 48, 48, 42, Color::Hex("#FFE37A"), Color::Hex("#F29A12"));
        Star(lit, 48, 48, 26, 11, Color(1, 1, 1, 0.85));
        ok &= Save(lit, result, "bar_end_lit");
    }
    {  // A tank fragment: a jagged shard in steel blue.
        Picture p(64, 64);
        Polygon(p, {{10, 20}, {30, 6}, {56, 16}, {50, 44}, {28, 58}, {8, 42}}, Color::Hex("#24406E"));
        Polygon(p, {{14, 22}, {30, 10}, {51, 19}, {46, 41}, {28, 53}, {12, 40}}, Color::Hex("#5FA3FF"));
        // The pale facet shares no edge with the outline: it stays inside the blue shape, which
        // itself leaves a dark border all round.
        Polygon(p, {{18, 24}, {30, 14}, {44, 21}, {30, 30}}, Color::Hex("#C8E2FF"));
        ok &= Save(p, result, "fragment");
    }
    {  // The upgrade mark on the button: a fat arrow up.
        Picture p(64, 64);
        Polygon(p, {{32, 4}, {60, 32}, {44, 32}, {44, 60}, {20, 60}, {20, 32}, {4, 32}}, Color::Hex("#8A4B06"));
        Polygon(p, {{32, 9}, {54, 30}, {40, 30}, {40, 56}, {24, 56}, {24, 30}, {10, 30}}, Color::Hex("#FFF3B0"));
        ok &= Save(p, result, "arrow_up");
    }

    const auto boss = root / "UISprite/BossSettlementPanel";
    {  // The chests: closed first, open second (the window takes them in name order).
        const auto box = boss / "Award/box";
        Picture c(160, 160);
        Shadow(c, 16, 40, 128, 108, 18, 8, 0.45);
        RoundRect(c, 14, 62, 132, 86, 14, Color::Hex("#C46A1E"), Color::Hex("#7A3A0C"), 5, Color::Hex("#4A2206"));
        // The lid spans y 30 to 76 and the body starts at 62, so drawing the lid second hides the
        // joint. The strap and then the lock go over both.
        RoundRect(c, 10, 30, 140, 46, 20, Color::Hex("#E8892E"), Color::Hex("#A5501A"), 5, Color::Hex("#4A2206"), 0.4);
        RoundRect(c, 70, 24, 20, 128, 4, Color::Hex("#FFE27A"), Color::Hex("#D9A21C"), 2, Color::Hex("#7A5406"));
        RoundRect(c, 62, 64, 36, 32, 8, Color::Hex("#FFF1A8"), Color::Hex("#E0A91E"), 3, Color::Hex("#7A5406"));
        ok &= Save(c, box, "0_closed");
        Picture o(160, 160);
        // The glow is painted before everything else so it shines out from behind the chest; its
        // outer colour has alpha 0, so it fades without a visible edge.
        Disc(o, 80, 60, 70, Color(1, 0.95, 0.6, 0.8), Color(1, 0.9, 0.4, 0));
        Shadow(o, 16, 40, 128, 108, 18, 8, 0.45);
        RoundRect(o, 14, 62, 132, 86, 14, Color::Hex("#C46A1E"), Color::Hex("#7A3A0C"), 5, Color::Hex("#4A2206"));
        RoundRect(o, 22, 56, 116, 20, 8, Color::Hex("#3A1A04"), Color::Hex("#5A2A08"));
        // The raised lid ends at y 46 while the body starts at 62. The dark strip from 56 to 76
        // reads as the opening, and the strap now starts at 62 so that it does not cross the gap.
        RoundRect(o, 10, 6, 140, 40, 18, Color::Hex("#E8892E"), Color::Hex("#A5501A"), 5, Color::Hex("#4A2206"), 0.4);
        RoundRect(o, 70, 62, 20, 86, 4, Color::Hex("#FFE27A"), Color::Hex("#D9A21C"), 2, Color::Hex("#7A5406"));
        Star(o, 80, 52, 22, 9, Color(1, 1, 0.85));
        ok &= Save(o, box, "1_open");
    }
    {  // The victory ribbon.
        Picture p(320, 120);
        // The tails are mirror images, x against 320 - x, each with a notch 14 deep. They go first
        // because the banner, from 30 to 290, overlaps each of them by 30 pixels.
        Polygon(p, {{0, 40}, {60, 40}, {60, 110}, {30, 96}, {0, 110}}, Color::Hex("#A3161A"));
        Polygon(p, {{320, 40}, {260, 40}, {260, 110}, {290, 96}, {320, 110}}, Color::Hex("#A3161A"));
        Shadow(p, 30, 14, 260, 80, 20, 6, 0.4);
        RoundRect(p, 30, 10, 260, 80, 20, Color::Hex("#FF6A4A"), Color::Hex("#D4231C"), 4, Color::Hex("#7A0E0A"), 0.4);
        ok &= Save(p, boss, "victory_bg");
    }
    {  // Light rays turning behind the header.
        Picture p(256, 256);
        for (int i = 0; i < 12; ++i) {
            // Twelve rays start 30 degrees apart (about 0.52 radians) and are 0.16 wide, leaving
            // gaps of about 0.36. Their length of 128 is half the canvas, so the tips just reach
            // its edges.
            const double a0 = i * 3.14159265 / 6, a1 = a0 + 0.16;
            Polygon(p, {{128, 128}, {128 + 128 * std::cos(a0), 128 + 128 * std::sin(a0)},
                        {128 + 128 * std::cos(a1), 128 + 128 * std::sin(a1)}},
                    Color(1, 0.93, 0.55, 0.35));
        }
        // Drawn last to cover the point where the rays meet, fading out by radius 60.
        Disc(p, 128, 128, 60, Color(1, 0.97, 0.8, 0.6), Color(1, 0.9, 0.5, 0));
        ok &= Save(p, boss, "light");
    }
    {  // A task row and the stamp that lands on a finished task.
        Picture r(96, 64);
        RoundRect(r, 2, 2, 92, 60, 18, Color::Hex("#FFF6E0"), Color::Hex("#EBD3A2"), 3, Color::Hex("#A0703A"));
        ok &= SaveSliced(r, boss, "task_row", 28, 24, 28, 24);
        Picture s(96, 96);
        Ring(s, 48, 48, 36, 44, Color::Hex("#D42A1E"));
        Ring(s, 48, 48, 28, 31, Color::Hex("#D42A1E"));
        Line(s, 32, 50, 44, 62, 8, Color::Hex("#D42A1E"));
        // Both strokes of the tick share the point 44, 62, so they join without a gap. The far end
        // is about 23 from the centre, inside the inner ring's 28.
        Line(s, 44, 62, 66, 34, 8, Color::Hex("#D42A1E"));
        ok &= Save(s, boss, "stamp");
    }
    {  // The round plate behind each award picture, and the attribute mark.
        Picture p(128, 128);
        for (int i = 0; i < 8; ++i) {
            const double a0 = i * 3.14159265 / 4, a1 = a0 + 0.3;
            Polygon(p, {{64, 64}, {64 + 64 * std::cos(a0), 64 + 64 * std::sin(a0)},
                        {64 + 64 * std::cos(a1), 64 + 64 * std::sin(a1)}},
                    Color(1, 0.9, 0.5, 0.45));
        }
        // This disc hides the inner part of the rays, so they show only outside the gold ring. The
        // ring runs from 38 to 42 and so covers the disc's edge at 40.
        Disc(p, 64, 64, 40, Color::Hex("#5A3A8E"), Color::Hex("#2C1C4E"));
        Ring(p, 64, 64, 38, 42, Color::Hex("#FFD86A"));
        ok &= Save(p, boss, "award_bg");
        Picture a(64, 64);
        Disc(a, 32, 33, 30, Color::Hex("#1D6B1B"), Color::Hex("#1D6B1B"));
        Disc(a, 32, 31, 28, Color::Hex("#9BF46E"), Color::Hex("#2FA52C"));
        Polygon(a, {{32, 10}, {50, 30}, {39, 30}, {39, 52}, {25, 52}, {25, 30}, {14, 30}}, Color(1, 1, 1));
        ok &= Save(a, boss, "attribute");
    }
    const auto hud = root / "UISprite/Hud";
    {  // The stage bar's plate.
        Picture p(96, 64);
        RoundRect(p, 2, 2, 92, 60, 28, Color(0.08, 0.1, 0.18, 0.7), Color(0.05, 0.07, 0.12, 0.7), 3,
                  Color(1, 1, 1, 0.25));
        ok &= SaveSliced(p, hud, "stage_bg", 32, 30, 32, 30);
    }
    {  // Pause: a blue disc with two bars.
        Picture p(84, 84);
        Disc(p, 42, 44, 40, Color::Hex("#164C96"), Color::Hex("#164C96"));
        Disc(p, 42, 42, 37, Color::Hex("#6CC8FF"), Color::Hex("#2A7BE0"));
        // The bars run from 28 to 38 and 46 to 56, evenly about 42, the centre of the front disc
        // and not of the lower back one. The big version below does the same about 55.
        RoundRect(p, 28, 24, 10, 36, 4, Color(1, 1, 1), Color(0.9, 0.95, 1));
        RoundRect(p, 46, 24, 10, 36, 4, Color(1, 1, 1), Color(0.9, 0.95, 1));
        ok &= Save(p, hud, "btn_pause");
        Picture b(110, 110);
        Disc(b, 55, 57, 52, Color::Hex("#8A4B12"), Color::Hex("#8A4B12"));
        Disc(b, 55, 55, 48, Color::Hex("#FFD36A"), Color::Hex("#F28A16"));
        RoundRect(b, 36, 32, 14, 46, 5, Color(1, 1, 1), Color(1, 0.95, 0.85));
        RoundRect(b, 60, 32, 14, 46, 5, Color(1, 1, 1), Color(1, 0.95, 0.85));
        ok &= Save(b, hud, "pause_big");
    }
    {  // The big skill's plate, its rising fill and the bolt on top.
        Picture p(140, 140);
        Disc(p, 70, 73, 66, Color(0, 0, 0, 0.4), Color(0, 0, 0, 0));
        Disc(p, 70, 70, 62, Color::Hex("#3A4A6B"), Color::Hex("#1E2740"));
        Ring(p, 70, 70, 58, 62, Color::Hex("#9DB2D8"));
        ok &= Save(p, hud, "skill_bg");
        Picture f(96, 96);
        // The fill touches all four canvas edges, and a radius of 44 on a side of 96 leaves only 8
        // straight pixels per side, so it is nearly a circle.
        RoundRect(f, 0, 0, 96, 96, 44, Color::Hex("#7FE0FF"), Color::Hex("#2A86E8"));
        ok &= Save(f, hud, "skill_fill");
        Picture i(84, 84);
        Polygon(i, {{50, 6}, {20, 46}, {38, 46}, {28, 78}, {64, 34}, {46, 34}, {58, 6}}, Color::Hex("#7A5406"));
        Polygon(i, {{50, 10}, {24, 44}, {41, 44}, {33, 72}, {60, 36}, {43, 36}, {55, 10}}, Color::Hex("#FFE066"));
        ok &= Save(i, hud, "skill_icon");
    }
    {  // The energy star and a charge dot.
        Picture p(64, 64);
        Disc(p, 32, 32, 30, Color(1, 0.95, 0.6, 0.6), Color(1, 0.9, 0.4, 0));
        // The darker star is larger and one pixel lower, which leaves an outline that is heavier
        // underneath.
        Star(p, 32, 33, 24, 10, Color::Hex("#C98A06"));
        Star(p, 32, 32, 21, 9, Color::Hex("#FFE45C"));
        ok &= Save(p, hud, "star");
        Picture c(36, 36);
        Disc(c, 18, 19, 17, Color::Hex("#174F9C"), Color::Hex("#174F9C"));
        Disc(c, 18, 18, 15, Color::Hex("#BFF0FF"), Color::Hex("#2A9BFF"));
        Disc(c, 13, 12, 4, Color(1, 1, 1, 0.9), Color(1, 1, 1, 0));
        ok &= Save(c, hud, "charge");
    }
    return ok;
}
