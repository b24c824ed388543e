// Pictures of the big skill's energy ring: the glowing ring each skill fills (one colour per
// skill, under Texture/Skill/small_skill<n>), the ring's dark trough and its rim.
#include "PictureKit.h"

using namespace pk;

namespace {

constexpr int kSize = 160;
constexpr double kCentre = kSize / 2.0;

// A thick glowing band: a soft outer halo, the bright band, a light core line.
bool SkillRing(const std::filesystem::path& dir, const std::string& name, const char* halo, const char* band,
               const char* core) {
    Picture p(kSize, kSize);
    Ring(p, kCentre, kCentre, 52, 76, Color::Hex(halo).WithAlpha(0.35));
    Ring(p, kCentre, kCentre, 56, 72, Color::Hex(band));
    Ring(p, kCentre, kCentre, 62, 66, Color::Hex(core));
    return Save(p, dir, name);
}

}  // namespace

PK_PICTURE_SET(Skill) {
    bool ok = true;
    const auto textures = root / "Texture/Skill";
    ok &= SkillRing(textures, "small_skill1", "#5FC8FF", "#2F9BFF", "#E8F7FF");  // lightning blue
    ok &= SkillRing(textures, "small_skill2", "#FFB347", "#FF7A1A", "#FFF1D6");  // missile fire
    ok &= SkillRing(textures, "small_skill3", "#C79BFF", "#8A4DFF", "#F3E9FF");

    const auto ui = root / "UISprite/Skill";
    {  // The trough: a dark disc with a recessed groove where the ring fills.
        Picture p(kSize, kSize);
        Disc(p, kCentre, kCentre + 3, 78, Color(0, 0, 0, 0.35), Color(0, 0, 0, 0));
        Disc(p, kCentre, kCentre, 76, Color::Hex("#3A4A6B"), Color::Hex("#1E2740"));
        Ring(p, kCentre, kCentre, 55, 73, Color::Hex("#141B2E"));
        Disc(p, kCentre, kCentre, 50, Color::Hex("#4F6591"), Color::Hex("#2B3859"));
        // A bolt in the middle: what the ring gives.
        Polygon(p, {{88, 44}, {64, 86}, {80, 86}, {70, 118}, {98, 72}, {82, 72}, {94, 44}}, Color::Hex("#FFE066"));
        ok &= Save(p, ui, "EnergyTroughBg");
    }
    {  // The rim over the ring: the tap target.
        Picture p(kSize, kSize);
        Ring(p, kCentre, kCentre, 73, 78, Color::Hex("#DDE8FF"));
        Ring(p, kCentre, kCentre, 52, 55, Color::Hex("#9DB2D8"));
        ok &= Save(p, ui, "EnergyRing");
    }
    return ok;
}
