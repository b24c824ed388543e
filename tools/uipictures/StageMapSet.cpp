// Pictures of the stage map tab: the five map cards, the arrows, the start button and its glow,
// the mode buttons, the task boxes, the red point, the tips bubble, the fragment icon and the
// rays behind a claimed award. Under UISprite/MainMenuPanel/; folders read with LoadAll are
// named so that name order is index order.
#include "PictureKit.h"

using namespace pk;

namespace {

// The scenes below mix these two sizes with literal pixel positions chosen for 560 by 400, so
// changing them moves edges such as the ground's bottom but leaves the hills, trees and towers
// where they are.
constexpr int MW = 560, MH = 400;  // a map card

// Everything outside the card's rounded outline becomes transparent.
void ClipToCard(Picture& p, double radius) {
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            // The half-pixel offset measures from the pixel's centre. The distance is negative
            // inside the outline and positive outside.
            double d = RoundRectDistance(x + 0.5, y + 0.5, 0, 0, p.w, p.h, radius);
            // Turns distance into coverage over a one-pixel ramp: -0.5 or less gives 1, exactly on
            // the outline gives 0.5, and 0.5 or more gives 0, so the corners come out smooth
            // rather than stepped.
            double k = std::clamp(0.5 - d, 0.0, 1.0);
            // Index 3 of the four values per pixel is alpha. Multiplying keeps partial
            // transparency that is already there, and the colour channels stay as they were.
            p.px[(size_t(y) * p.w + x) * 4 + 3] *= k;
        }
}

// Covers the whole picture at full strength, so it has to be the first step of a scene; anything
// drawn earlier would vanish under it.
void Sky(Picture& p, const char* top, const char* bottom) {
    Color a = Color::Hex(top), b = Color::Hex(bottom);
    // y is a double here, so the division gives a fraction: row 200 of 400 mixes the two colours
    // half and half.
    p.Fill([](double, double) { return 1.0; }, [&](double, double y) { return a.Mix(b, y / p.h); });
}

// A hill: the top of a big disc.
void Hill(Picture& p, double cx, double cy, double r, const char* top, const char* bottom) {
    // Callers put the centre below the picture's bottom edge so that just the crest shows. With cy
    // 520 and r 300 the crest is at y = 220.
    Disc(p, cx, cy, r, Color::Hex(top), Color::Hex(bottom));
}

// The finishing step of a card, called after the scenery and right before Save. Scenery drawn
// after it would cover the rim and could spill past the rounded corners.
void Frame(Picture& p, const char* rim) {
    ClipToCard(p, 36);
    // Rim drawn over the clipped scene.
    Color c = Color::Hex(rim);
    // The rim uses the same radius of 36 as the clip, so it follows the cut edge. It fills
    // distances from 0 down to -8, an 8 pixel band inside the outline. The shine that follows is
    // inset by those same 8 pixels to stay off the rim, and its alpha falls with y: 0.09 at y = 35
    // and nothing at 70.
    p.Fill(
        [&](double x, double y) {
            double d = RoundRectDistance(x, y, 0, 0, p.w, p.h, 36);
            return d <= 0 && d > -8 ? 1.0 : 0.0;
        },
        [&](double, double) { return c; });
    // A soft shine along the top.
    p.Fill([&](double x, double y) { return y < 70 && RoundRectDistance(x, y, 8, 8, p.w - 16, p.h - 16, 30) < 0 ? 1.0 : 0.0; },
           [](double, double y) { return Color(1, 1, 1, 0.18 * (1 - y / 70)); });
}

// x and y mark the middle of the trunk's foot and s scales the sizes around that point. The crown
// tops out at y - 56 * s, so the tree at y = 280 with s = 1.2 reaches up to about 213.
void Tree(Picture& p, double x, double y, double s) {
    Polygon(p, {{x - 5 * s, y}, {x + 5 * s, y}, {x + 4 * s, y - 22 * s}, {x - 4 * s, y - 22 * s}}, Color::Hex("#7A4A22"));
    // The crown comes after the trunk because it has to hide the trunk's flat top, which ends at
    // 22 * s, inside this disc's span of 16 * s to 56 * s above the foot.
    Disc(p, x, y - 36 * s, 20 * s, Color::Hex("#6BD85A"), Color::Hex("#2E8A2A"));
    Disc(p, x - 12 * s, y - 26 * s, 13 * s, Color::Hex("#5CCB4C"), Color::Hex("#2E8A2A"));
    Disc(p, x + 12 * s, y - 26 * s, 13 * s, Color::Hex("#5CCB4C"), Color::Hex("#2E8A2A"));
}

bool Grassland(const std::filesystem::path& dir) {
    Picture p(MW, MH);
    Sky(p, "#6EC8FF", "#CFF1FF");
    Disc(p, 450, 80, 40, Color::Hex("#FFF6B0"), Color::Hex("#FFD23A"));
    // Spelling out std::pair in the first element fixes the list's type, which lets the second be
    // a plain brace pair. A cloud is three puffs 26 apart with radius 22, so they overlap, and the
    // middle one sits 10 higher.
    for (auto [x, y] : {std::pair{110.0, 90.0}, {300.0, 60.0}})
        for (int i = 0; i < 3; ++i) Disc(p, x + i * 26, y + (i == 1 ? -10 : 0), 22, Color(1, 1, 1, 0.95), Color(0.92, 0.96, 1));
    Hill(p, 120, 520, 300, "#8BE36A", "#3E9E36");
    Hill(p, 470, 560, 320, "#7CD65C", "#358F2F");
    // Trees follow the hills so that they stand on them. The foot at (90, 280) lies below the
    // first hill's surface, which is near y = 222 there, so no trunk hangs in the sky.
    Tree(p, 90, 280, 1.2);
    Tree(p, 470, 300, 1.0);
    Tree(p, 160, 300, 0.8);
    // A path winding up to the stage.
    Polygon(p, {{250, MH}, {330, MH}, {300, 300}, {280, 300}}, Color::Hex("#E9C97C"));
    // Flowers run from x = 60 to 510 in steps of 90, alternating between y = 350 and 368.
    for (int i = 0; i < 6; ++i) Disc(p, 60 + i * 90, 350 + (i % 2) * 18, 5, Color::Hex("#FFF07A"), Color::Hex("#FF9ACD"));
    Frame(p, "#2F7A2A");
    return Save(p, dir, "map0_grassland");
}

bool Desert(const std::filesystem::path& dir) {
    Picture p(MW, MH);
    Sky(p, "#FFB45A", "#FFE7B0");
    Disc(p, 140, 100, 52, Color::Hex("#FFF3C0"), Color::Hex("#FF8A2A"));
    Hill(p, 100, 600, 360, "#F7C76A", "#D9923A");
    Hill(p, 480, 560, 300, "#EFB453", "#C97F2A");
    // Cactus.
    auto cactus = [&](double x, double y, double s) {
        Color g = Color::Hex("#3FA35A");
        // x and y are the plant's foot. An arm is two strokes sharing a corner: one upright beside
        // the trunk, one level back to it. For (420, 320) at 1.2 the trunk rises to y = 224 and
        // the left arm turns up at (391.2, 272).
        Line(p, x, y, x, y - 80 * s, 18 * s, g);
        Line(p, x - 24 * s, y - 40 * s, x - 24 * s, y - 62 * s, 12 * s, g);
        Line(p, x - 24 * s, y - 40 * s, x, y - 40 * s, 12 * s, g);
        Line(p, x + 22 * s, y - 52 * s, x + 22 * s, y - 74 * s, 12 * s, g);
        Line(p, x + 22 * s, y - 52 * s, x, y - 52 * s, 12 * s, g);
    };
    cactus(420, 320, 1.2);
    cactus(110, 330, 0.9);
    // Wind streaks.
    for (int i = 0; i < 4; ++i) Line(p, 230 + i * 30, 150 + i * 28, 330 + i * 40, 150 + i * 28, 5, Color(1, 1, 1, 0.55));
    Frame(p, "#A8631E");
    return Save(p, dir, "map1_desert");
}

bool Dungeon(const std::filesystem::path& dir) {
    Picture p(MW, MH);
    Sky(p, "#4A4560", "#26233A");
    // Brick rows.
    for (int row = 0; row < 9; ++row)
        for (int col = -1; col < 9; ++col) {
            // Odd rows shift by half a brick. Column -1 exists for them: in row 1 it starts at x =
            // -35 and fills the gap the shift leaves at the left edge.
            double x = col * 70 + (row % 2) * 35, y = row * 44;
            // A brick is 3 pixels smaller than its 70 by 44 cell on each side, which leaves 6
            // pixel joints where the background gradient shows as mortar.
            RoundRect(p, x + 3, y + 3, 64, 38, 6, Color::Hex("#6A6585"), Color::Hex("#544F6E"));
        }
    // An arched doorway.
    Disc(p, 280, 250, 90, Color::Hex("#120F1C"), Color::Hex("#120F1C"));
    // Continues the disc above downwards. Its sides at 190 and 370 are the disc's centre 280 minus
    // and plus its radius 90, and the colour is the same, so arch and opening join without a seam.
    Polygon(p, {{190, 250}, {370, 250}, {370, MH}, {190, MH}}, Color::Hex("#120F1C"));
    // Torches with glows.
    for (double x : {110.0, 450.0}) {
        // The glow goes first so that it tints the bricks but not the handle or the flame. The
        // flame's lower edge, 176 + 14, meets the handle's top at y = 190.
        Disc(p, x, 170, 60, Color(1, 0.7, 0.2, 0.45), Color(1, 0.5, 0.1, 0));
        Line(p, x, 230, x, 190, 10, Color::Hex("#5A3A1E"));
        Disc(p, x, 176, 14, Color::Hex("#FFF2A0"), Color::Hex("#FF7A1A"));
    }
    // The floor is laid over the bricks and the doorway, cutting both off level at y = 360.
    Polygon(p, {{0, 360}, {MW, 360}, {MW, MH}, {0, MH}}, Color::Hex("#3A3550"));
    Frame(p, "#1E1A2C");
    return Save(p, dir, "map2_dungeon");
}

bool CrystalCave(const std::filesystem::path& dir) {
    Picture p(MW, MH);
    Sky(p, "#1F3A78", "#0E1838");
    auto crystal = [&](double x, double base, double h, double w, const char* light, const char* dark) {
        // The light left half and the dark right half share the edge from base to tip, which reads
        // as a ridge. The shoulders sit at three quarters of the height and 0.8 of the half-width:
        // for (300, 395, 250, 46) the tip is at y = 145 and the shoulders at y = 207.5, 36.8 to
        // either side.
        Polygon(p, {{x - w, base}, {x - w * 0.8, base - h * 0.75}, {x, base - h}, {x, base}}, Color::Hex(light));
        Polygon(p, {{x, base}, {x, base - h}, {x + w * 0.8, base - h * 0.75}, {x + w, base}}, Color::Hex(dark));
    };
    // The remainder scatters the specks without random numbers, so the picture is the same on each
    // run: the first five heights are 40, 77, 114, 151 and 68.
    for (int i = 0; i < 14; ++i) Disc(p, 30 + i * 40, 40 + (i * 37) % 120, 3, Color(0.8, 0.95, 1, 0.9), Color(0.6, 0.8, 1, 0));
    // Rock hanging from the cave's roof, and the crystals' glow on the floor.
    for (int i = 0; i < 7; ++i) {
        // The same trick varies the rock's lengths: 50, 79, 108, then 77 once 87 wraps past 60.
        double x = 20 + i * 85, w = 26 + (i % 3) * 8, h = 50 + (i * 29) % 60;
        Polygon(p, {{x - w, 0}, {x + w, 0}, {x + 4, h}}, Color::Hex("#15244E"));
    }
    for (double x : {100.0, 300.0, 490.0}) Disc(p, x, 370, 90, Color(0.55, 0.95, 1, 0.35), Color(0.4, 0.8, 1, 0));
    // The bases, at y = 380 to 395, lie below the floor's upper edge of 370 to 360. The floor
    // polygon drawn afterwards hides their flat bottoms, so a base must stay lower than that edge.
    crystal(100, 380, 210, 40, "#8FF3FF", "#2FB3D9");
    crystal(180, 390, 130, 28, "#E0A8FF", "#9A4FE0");
    crystal(300, 395, 250, 46, "#8FF3FF", "#2A9AC9");
    crystal(410, 390, 150, 30, "#E0A8FF", "#8A3FD0");
    crystal(490, 385, 200, 36, "#9AF7FF", "#2FB3D9");
    Polygon(p, {{0, 370}, {MW, 360}, {MW, MH}, {0, MH}}, Color::Hex("#24295A"));
    Frame(p, "#101C44");
    return Save(p, dir, "map3_crystal_cave");
}

bool Castle(const std::filesystem::path& dir) {
    Picture p(MW, MH);
    Sky(p, "#FF7A6A", "#FFD28A");
    Disc(p, 420, 120, 46, Color::Hex("#FFF0B0"), Color::Hex("#FFB040"));
    // The crest is at y = 290 and the surface is still above y = 320 at the outer walls, so
    // buildings ending at 340 leave no sky beneath them.
    Hill(p, 280, 760, 470, "#E8B060", "#B8782E");
    Color wall = Color::Hex("#8C5A3C"), dark = Color::Hex("#6A402A");
    auto tower = [&](double x, double top, double w) {
        // top is where the wall ends, not the roof's tip, which is a further w higher. The middle
        // tower, with top 130 and w 70, peaks at y = 60. The eaves overhang by 8 on both sides.
        Polygon(p, {{x - w / 2, 340}, {x + w / 2, 340}, {x + w / 2, top}, {x - w / 2, top}}, wall);
        Polygon(p, {{x - w / 2 - 8, top}, {x + w / 2 + 8, top}, {x, top - w}}, Color::Hex("#C0392B"));
        RoundRect(p, x - 8, top + 30, 16, 26, 8, Color::Hex("#FFE08A"), Color::Hex("#FFB040"));
    };
    Polygon(p, {{160, 340}, {400, 340}, {400, 220}, {160, 220}}, wall);
    // Battlements are 24 wide with 16 pixel gaps, from x = 164 to 388, within the wall's 160 to
    // 400. The towers come later and cover the wall's ends.
    for (int i = 0; i < 6; ++i) Polygon(p, {{164 + i * 40.0, 220}, {188 + i * 40.0, 220}, {188 + i * 40.0, 200}, {164 + i * 40.0, 200}}, wall);
    tower(160, 170, 60);
    tower(400, 170, 60);
    tower(280, 130, 70);
    // The gate, over the middle tower's foot.
    Disc(p, 280, 300, 36, dark, dark);
    Polygon(p, {{244, 300}, {316, 300}, {316, 340}, {244, 340}}, dark);
    Frame(p, "#8A3A22");
    return Save(p, dir, "map4_castle");
}

bool Arrow(const std::filesystem::path& dir, const std::string& name, bool right) {
    Picture p(80, 100);
    // For the left arrow x is mirrored across the 80 pixel width, so 14 becomes 66. Points passed
    // through here keep both arrows exact mirror images.
    auto pt = [&](double x, double y) { return std::pair{right ? x : 80 - x, y}; };
    // The dark copy, 2 to 4 pixels further along and 4 lower, goes first so that it peeks out as a
    // shadow. It is mirrored too, so on the left arrow it falls to the left.
    Polygon(p, {pt(14, 12), pt(70, 52), pt(14, 92), pt(24, 52)}, Color::Hex("#7A4A0A"));
    Polygon(p, {pt(12, 8), pt(66, 48), pt(12, 88), pt(22, 48)}, Color::Hex("#FFD54A"));
    Polygon(p, {pt(16, 16), pt(56, 46), pt(24, 46)}, Color(1, 1, 1, 0.55));
    return Save(p, dir, name);
}

// A mode button: rounded pill with an emblem on its left; `on` is lit, off is greyed.
bool ModeButton(const std::filesystem::path& dir, const std::string& name, int kind, bool on) {
    Picture p(180, 80);
    // kind indexes these tables and must be 0, 1 or 2. The emblem branches below treat other
    // values as the bolt, but the tables have no fourth entry.
    const char* tops[] = {"#8CEB6A", "#FF8A7A", "#7AD0FF"};
    const char* bottoms[] = {"#2F9E2A", "#D4302A", "#2A74E0"};
    const char* rims[] = {"#1D6B1B", "#8A1A14", "#164C96"};
    Shadow(p, 4, 8, 172, 68, 30, 5, 0.35);
    if (on) RoundRect(p, 4, 4, 172, 68, 32, Color::Hex(tops[kind]), Color::Hex(bottoms[kind]), 4, Color::Hex(rims[kind]), 0.35);
    else RoundRect(p, 4, 4, 172, 68, 32, Color::Hex("#9AA3AE"), Color::Hex("#5E6670"), 4, Color::Hex("#3E444C"), 0.2);
    Color mark = on ? Color(1, 1, 1) : Color(0.85, 0.87, 0.9);
    if (kind == 0) {
        Disc(p, 40, 38, 16, mark, mark);
        // The smaller disc in a body-like colour turns the mark into a ring, so its colour has to
        // follow the lit or greyed state.
        Disc(p, 40, 38, 8, on ? Color::Hex("#2F9E2A") : Color::Hex("#6E7680"), on ? Color::Hex("#2F9E2A") : Color::Hex("#6E7680"));
    } else if (kind == 1) {
        Star(p, 40, 38, 20, 9, mark);
    } else {
        Polygon(p, {{44, 16}, {28, 42}, {40, 42}, {34, 62}, {54, 32}, {42, 32}}, mark);
    }
    return Save(p, dir, name);
}

// A treasure box; `gold` is the richer third chain's, `open` shows its glowing inside.
bool Box(const std::filesystem::path& dir, const std::string& name, bool gold, bool open) {
    Picture p(120, 120);
    Color body0 = gold ? Color::Hex("#FFD86A") : Color::Hex("#C9824A");
    Color body1 = gold ? Color::Hex("#E09A1A") : Color::Hex("#8A4E24");
    Color band = gold ? Color::Hex("#B0600A") : Color::Hex("#F2C14A");
    Shadow(p, 14, 48, 92, 64, 12, 5, 0.35);
    RoundRect(p, 14, 52, 92, 56, 10, body0, body1, 4, Color::Hex("#5A2E10"));
    Polygon(p, {{52, 52}, {68, 52}, {68, 108}, {52, 108}}, band);
    if (open) {
        // The glow is laid over the body, then the raised lid and the stars over the glow, which
        // makes the light seem to come from between them. The lid ends at y = 40, 12 above the
        // body's top at 52.
        Disc(p, 60, 50, 46, Color(1, 0.95, 0.6, 0.85), Color(1, 0.8, 0.2, 0));
        RoundRect(p, 16, 14, 88, 26, 10, body0, body1, 4, Color::Hex("#5A2E10"));
        for (int i = 0; i < 5; ++i) Star(p, 30 + i * 15, 44 - (i % 2) * 8, 7, 3, Color(1, 1, 0.85));
    } else {
        // The closed lid spans y = 30 to 60 and overlaps the body by 8, which hides the seam. It
        // also covers the top of the band, so the band is drawn again on the lid before the clasp
        // goes across the join.
        RoundRect(p, 10, 30, 100, 30, 12, body0, body1, 4, Color::Hex("#5A2E10"), 0.3);
        Polygon(p, {{52, 30}, {68, 30}, {68, 60}, {52, 60}}, band);
        RoundRect(p, 52, 52, 16, 18, 4, Color::Hex("#FFF0A0"), Color::Hex("#D9A020"), 2, Color::Hex("#5A2E10"));
    }
    return Save(p, dir, name);
}

}  // namespace

PK_PICTURE_SET(StageMap) {
    const auto base = root / "UISprite/MainMenuPanel";
    const auto maps = base / "Map";
    bool ok = true;
    // Using &= rather than && means a failed save does not stop the later pictures from being
    // attempted; the failure is still kept in the result. The map names sort by a single digit, so
    // a card called map10 would come before map2.
    ok &= Grassland(maps);
    ok &= Desert(maps);
    ok &= Dungeon(maps);
    ok &= CrystalCave(maps);
    ok &= Castle(maps);

    ok &= Arrow(base, "arrow_left", false);
    ok &= Arrow(base, "arrow_right", true);

    {  // The big start button: a glossy orange-yellow pill.
        Picture p(160, 120);
        Shadow(p, 6, 12, 148, 100, 44, 7, 0.4);
        RoundRect(p, 4, 4, 152, 104, 48, Color::Hex("#FFE36A"), Color::Hex("#FF9A1A"), 6, Color::Hex("#A4520A"), 0.45);
        // The margins of 56 hold the whole rounded corner, 4 of inset plus 48 of radius, leaving a
        // 48 by 8 middle. A larger radius needs larger margins.
        ok &= SaveSliced(p, base, "btn_start", 56, 56, 56, 56);
    }
    {  // The start button's glow: a soft golden halo.
        Picture p(200, 200);
        Disc(p, 100, 100, 98, Color(1, 0.95, 0.55, 0.9), Color(1, 0.75, 0.2, 0));
        ok &= Save(p, base, "btn_start_glow");
    }

    // Mode buttons, index order: normal off/on, hard off/on, rapid off/on.
    const auto modes = base / "NewFolder/ModuleButton";
    // The order must match the kinds in ModeButton, since k picks both the name and the look.
    const char* modeNames[] = {"normal", "hard", "rapid"};
    for (int k = 0; k < 3; ++k)
        for (int on = 0; on < 2; ++on)
            ok &= ModeButton(modes, "mode" + std::to_string(k * 2 + on) + "_" + modeNames[k] + (on ? "_on" : "_off"), k,
                             on != 0);

    // Task boxes, index order: closed, open (first two chains), gold closed, gold open.
    const auto boxes = base / "Box";
    // The digit is 2 for gold plus 1 for open, so the flags and the name must change together.
    ok &= Box(boxes, "box0_closed", false, false);
    ok &= Box(boxes, "box1_open", false, true);
    ok &= Box(boxes, "box2_gold_closed", true, false);
    ok &= Box(boxes, "box3_gold_open", true, true);

    {  // Red point on a box that can be claimed.
        Picture p(32, 32);
        // The white disc shows as a 3 pixel ring around the red one drawn over it.
        Disc(p, 16, 16, 15, Color(1, 1, 1), Color(1, 1, 1));
        Disc(p, 16, 16, 12, Color::Hex("#FF6A5A"), Color::Hex("#D81E12"));
        ok &= Save(p, base, "red_point");
    }
    {  // The tips bubble: cream card with a dark rim.
        Picture p(96, 96);
        Shadow(p, 4, 8, 88, 82, 24, 5, 0.4);
        RoundRect(p, 4, 4, 88, 82, 24, Color::Hex("#FFFBEA"), Color::Hex("#F5E3B5"), 4, Color::Hex("#8A5A2B"));
        ok &= SaveSliced(p, base, "tips_bubble", 30, 30, 30, 30);
    }
    {  // A task row: translucent dark strip.
        Picture p(64, 64);
        RoundRect(p, 2, 2, 60, 60, 20, Color(0.08, 0.12, 0.22, 0.78), Color(0.05, 0.08, 0.16, 0.78), 3,
                  Color(1, 0.85, 0.4, 0.8));
        ok &= SaveSliced(p, base, "task_row", 24, 24, 24, 24);
    }
    {  // The map's title ribbon.
        Picture p(120, 64);
        Polygon(p, {{0, 12}, {22, 12}, {22, 56}, {0, 56}, {10, 34}}, Color::Hex("#A8281E"));
        Polygon(p, {{120, 12}, {98, 12}, {98, 56}, {120, 56}, {110, 34}}, Color::Hex("#A8281E"));
        RoundRect(p, 14, 4, 92, 48, 10, Color::Hex("#FF7A5A"), Color::Hex("#D8342A"), 3, Color::Hex("#7A160E"), 0.3);
        // The side margins of 30 take in the tails, their notches and the body's corners, which
        // end at x = 24, so widening the ribbon leaves those shapes alone.
        ok &= SaveSliced(p, base, "title_ribbon", 30, 16, 30, 16);
    }
    {  // A tank fragment: a jagged blue shard with a tank's outline.
        Picture p(64, 64);
        // The darker, larger shard stays visible around the lighter one as its outline.
        Polygon(p, {{10, 14}, {30, 4}, {56, 12}, {60, 40}, {40, 60}, {8, 50}, {16, 32}}, Color::Hex("#1E3F8A"));
        Polygon(p, {{13, 16}, {30, 8}, {52, 15}, {56, 39}, {39, 56}, {12, 47}, {19, 32}}, Color::Hex("#5FA8FF"));
        RoundRect(p, 18, 30, 28, 12, 4, Color::Hex("#FFFFFF"), Color::Hex("#D6E8FF"));
        RoundRect(p, 26, 22, 12, 10, 3, Color::Hex("#FFFFFF"), Color::Hex("#D6E8FF"));
        Line(p, 36, 26, 48, 20, 4, Color(1, 1, 1));
        ok &= Save(p, base, "icon_fragment");
    }
    {  // The video mark: a small screen with a play triangle.
        Picture p(56, 44);
        RoundRect(p, 2, 2, 52, 40, 8, Color::Hex("#FF6A8A"), Color::Hex("#D81E5A"), 3, Color::Hex("#7A0E2E"));
        Polygon(p, {{22, 12}, {38, 22}, {22, 32}}, Color(1, 1, 1));
        ok &= Save(p, base, "icon_video");
    }
    {  // Rays behind a claimed award.
        Picture p(240, 240);
        for (int i = 0; i < 12; ++i) {
            // Rays start 30 degrees apart and are about 13 degrees wide, leaving gaps of about 17.
            // Their length of 118 from the centre at 120 stops 2 pixels short of the edge.
            double a0 = i * PI / 6, a1 = a0 + PI / 14;
            Polygon(p, {{120, 120}, {120 + 118 * std::cos(a0), 120 + 118 * std::sin(a0)},
                        {120 + 118 * std::cos(a1), 120 + 118 * std::sin(a1)}},
                    Color(1, 0.9, 0.4, 0.55));
        }
        // Drawn last so that the bright centre covers the point where the rays meet.
        Disc(p, 120, 120, 70, Color(1, 1, 0.8, 0.9), Color(1, 0.85, 0.3, 0));
        ok &= Save(p, base, "award_rays");
    }
    return ok;
}
