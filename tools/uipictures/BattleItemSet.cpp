// The item pickups' badges: a glossy disc in the buff's colour with a white rim and the
// buff's sign (shield, snowflake, flame, three small tanks). Under BattleItem/, named after
// the buff class each item grants.
#include <cmath>

#include "PictureKit.h"

using namespace pk;

namespace {

// Paints four 128 by 128 badges, one per buff, and saves them under BattleItem. Each picture is
// built from back to front: Badge lays the disc, a sign goes on it, and Gloss comes last so its
// shine also covers the sign. The signs use pixel coordinates with y growing downwards, many
// written as plain numbers, so changing S alone would not rescale them.
constexpr int S = 128;
constexpr double C = S / 2.0;

// Each layer covers part of the one before, so the order matters. The face of radius 51 leaves 7
// pixels of the white disc showing, and the ring darkens the face's outer 4. The shadow, moved
// down by 3, reaches 64 + 3 + 60 = 127 and just fits.
void Badge(Picture& p, const char* light, const char* dark) {
    Disc(p, C, C + 3, 60, Color(0, 0, 0, 0.35), Color(0, 0, 0, 0));  // soft drop shadow
    Disc(p, C, C, 58, Color(1, 1, 1), Color::Hex("#E8F2FF"));        // white rim
    Disc(p, C, C, 51, Color::Hex(light), Color::Hex(dark));
    Ring(p, C, C, 47, 51, Color::Hex(dark).Scaled(0.8));
}

void Gloss(Picture& p) { Disc(p, C - 18, C - 22, 18, Color(1, 1, 1, 0.55), Color(1, 1, 1, 0)); }

void Shield(Picture& p) {
    const Color fill = Color(1, 1, 1), edge = Color::Hex("#1E6FD9");
    std::vector<std::pair<double, double>> outer{{64, 26}, {94, 36}, {92, 66}, {82, 86}, {64, 100},
                                                 {46, 86}, {36, 66}, {34, 36}};
    Polygon(p, outer, edge);
    std::vector<std::pair<double, double>> inner{{64, 32}, {88, 40}, {86, 65}, {78, 82}, {64, 93},
                                                 {50, 82}, {42, 65}, {40, 40}};
    // The same outline drawn 6 to 7 pixels further in, so the edge colour is left as a border.
    Polygon(p, inner, fill);
    Line(p, 64, 40, 64, 86, 6, edge);
    Line(p, 48, 56, 80, 56, 6, edge);
}

void Snowflake(Picture& p) {
    const Color w(1, 1, 1);
    // Six arms, 60 degrees apart; the first runs right from (64, 64) to (100, 64).
    for (int k = 0; k < 6; ++k) {
        const double a = k * 3.14159265358979 / 3.0;
        const double ex = C + std::cos(a) * 36, ey = C + std::sin(a) * 36;
        Line(p, C, C, ex, ey, 7, w);
        // A pair of twigs on each arm.
        const double mx = C + std::cos(a) * 22, my = C + std::sin(a) * 22;
        for (double side : {-1.0, 1.0}) {
            // Twigs lean about 40 degrees off the arm and reach some 31 pixels out, short of its
            // tip at 36.
            const double b = a + side * 0.7;
            Line(p, mx, my, mx + std::cos(b) * 12, my + std::sin(b) * 12, 5, w);
        }
    }
    Disc(p, C, C, 8, w, w);
}

void Flame(Picture& p) {
    // The points (50, 48), (54, 62) and (60, 42) cut a notch that splits off a smaller tongue on
    // the left.
    std::vector<std::pair<double, double>> outer{{64, 22}, {78, 44}, {90, 58}, {92, 76}, {84, 94},
                                                 {64, 104}, {44, 94}, {36, 76}, {40, 58}, {50, 48},
                                                 {54, 62}, {60, 42}};
    Polygon(p, outer, Color::Hex("#FFF2B0"));
    std::vector<std::pair<double, double>> inner{{64, 52}, {74, 66}, {78, 80}, {72, 94}, {64, 98},
                                                 {56, 94}, {50, 80}, {56, 68}};
    Polygon(p, inner, Color::Hex("#FFB020"));
}

void Tanks(Picture& p) {
    const Color hull = Color(1, 1, 1), tread = Color::Hex("#1F5E14"), wheel = Color::Hex("#CFEFC2");
    // A side view: treads with wheels, the hull on them, a dome and a barrel raised to the right.
    auto tank = [&](double x, double y, double s) {
        // Offsets and sizes are all multiplied by s, so a tank keeps its proportions. The tread's
        // middle lies at y + 7.5 * s, where the wheels are centred.
        RoundRect(p, x - 16 * s, y + 2 * s, 32 * s, 11 * s, 5.5 * s, tread, tread);
        for (int i = -1; i <= 1; ++i) Disc(p, x + i * 10 * s, y + 7.5 * s, 3.4 * s, wheel, wheel);
        RoundRect(p, x - 13 * s, y - 6 * s, 26 * s, 9 * s, 3 * s, hull, hull);
        Disc(p, x - 1 * s, y - 7 * s, 7.5 * s, hull, hull);
        Line(p, x + 3 * s, y - 10 * s, x + 17 * s, y - 17 * s, 4 * s, hull);
    };
    tank(62, 54, 1.25);
    // Drawn after the large tank, so the two smaller ones stand in front where they overlap it.
    tank(40, 84, 0.9);
    tank(86, 84, 0.9);
}

}  // namespace

PK_PICTURE_SET(BattleItem) {
    const auto dir = root / "BattleItem";
    bool ok = true;
    {
        Picture p(S, S);
        Badge(p, "#7FD4FF", "#1F74D6");
        Shield(p);
        Gloss(p);
        // The &= still runs each later Save after a failure, so one bad file does not hold back
        // the others, yet the result stays false.
        ok &= Save(p, dir, "ShieldBuff");
    }
    {
        Picture p(S, S);
        Badge(p, "#A6F0FF", "#2AA6D9");
        Snowflake(p);
        Gloss(p);
        ok &= Save(p, dir, "FrozenBuff");
    }
    {
        Picture p(S, S);
        Badge(p, "#FF9A5A", "#D8321E");
        Flame(p);
        Gloss(p);
        ok &= Save(p, dir, "FireIncreaseBuff");
    }
    {
        Picture p(S, S);
        Badge(p, "#9BE86A", "#3A9A25");
        Tanks(p);
        Gloss(p);
        ok &= Save(p, dir, "SeperateBuff");
    }
    return ok;
}
