// Pictures of the boss fight: the first-meeting hint (UISprite/Boss/), the helmet boss's body
// texture per chapter (Boss/Textures/), and the dash marker's disc and rim (Skill/Textures/).
#include "PictureKit.h"

using namespace pk;

namespace {

// A body texture wrapped round the sphere: bands of armour plates in the chapter's colour,
// a row of rivets along each seam, and a pale stripe where the helmet's brow runs.
bool BodyTexture(const std::filesystem::path& dir, const std::string& name, const char* light, const char* dark,
                 const char* trim) {
    const int w = 256, h = 128;
    Picture p(w, h);
    const Color a = Color::Hex(light), b = Color::Hex(dark), t = Color::Hex(trim);
    p.Fill([](double, double) { return 1.0; },
           [&](double x, double y) {
               // Eight plates around, each shaded from its lit edge to its dark edge.
               const double u = std::fmod(x / (w / 8.0), 1.0);
               const double band = std::fabs(std::sin(y / h * PI));
               return a.Mix(b, 0.25 + 0.55 * u).Scaled(0.75 + 0.25 * band);
           });
    for (int i = 0; i < 8; ++i) {
        const double x = i * (w / 8.0);
        Line(p, x, 0, x, h, 3, b.Scaled(0.55));
        for (int k = 1; k < 6; ++k) Disc(p, x + 6, k * (h / 6.0), 2.6, t, t.Scaled(0.7));
    }
    RoundRect(p, 0, h * 0.40, w, h * 0.12, 0, t, t.Scaled(0.8));
    return Save(p, dir, name);
}

}  // namespace

PK_PICTURE_SET(Boss) {
    bool ok = true;
    {
        const auto dir = root / "Boss/Textures";
        ok &= BodyTexture(dir, "helmet_1", "#E0505A", "#7A1622", "#FFD36A");
        ok &= BodyTexture(dir, "helmet_2", "#5CC46A", "#1E5E2A", "#F2F2C0");
        ok &= BodyTexture(dir, "helmet_3", "#5A8CF0", "#1C3478", "#FFE08A");
        ok &= BodyTexture(dir, "helmet_4", "#B070F0", "#4A1E7A", "#FFC0F0");
        ok &= BodyTexture(dir, "helmet_5", "#F0A040", "#7A4010", "#FFF0B0");
    }
    {  // The dash marker: a soft white disc (tinted by its material) and a crisp rim.
        const auto dir = root / "Skill/Textures";
        Picture disc(128, 128);
        Disc(disc, 64, 64, 62, Color(1, 1, 1, 1), Color(1, 1, 1, 0.75));
        ok &= Save(disc, dir, "indicator_disc");
        Picture rim(128, 128);
        Ring(rim, 64, 64, 54, 62, Color(1, 1, 1, 1));
        Ring(rim, 64, 64, 36, 40, Color(1, 1, 1, 0.8));
        Line(rim, 64, 30, 64, 98, 6, Color(1, 1, 1, 0.8));
        Line(rim, 30, 64, 98, 64, 6, Color(1, 1, 1, 0.8));
        ok &= Save(rim, dir, "indicator_rim");
    }
    {  // The first-meeting hint: the boss over a red circle, the tank sliding out of it.
        const auto dir = root / "UISprite/Boss";
        Picture p(600, 300);
        Shadow(p, 10, 16, 580, 276, 36, 10, 0.45);
        RoundRect(p, 6, 6, 588, 280, 36, Color::Hex("#3A1420"), Color::Hex("#1C0A12"), 6, Color::Hex("#FF5A4A"), 0.2);
        // The red circle on the ground.
        Disc(p, 200, 236, 70, Color(1, 0.2, 0.15, 0.55), Color(1, 0.1, 0.1, 0.25));
        Ring(p, 200, 236, 62, 72, Color::Hex("#FF3A2A"));
        // The boss above it: a helmeted red ball, with a crest and two yellow eyes.
        Disc(p, 200, 92, 56, Color::Hex("#E85A5A"), Color::Hex("#7A1622"));
        RoundRect(p, 140, 52, 120, 38, 18, Color::Hex("#C9D1DC"), Color::Hex("#7D8794"), 3, Color::Hex("#4A5260"));
        Polygon(p, {{192, 20}, {208, 20}, {214, 54}, {186, 54}}, Color::Hex("#9AA4B2"));
        RoundRect(p, 158, 92, 84, 18, 8, Color::Hex("#20242E"), Color::Hex("#101318"));
        Disc(p, 182, 101, 6, Color::Hex("#FFF3A0"), Color::Hex("#FFB020"));
        Disc(p, 218, 101, 6, Color::Hex("#FFF3A0"), Color::Hex("#FFB020"));
        // Its dash: a thick arrow down into the circle.
        Line(p, 200, 152, 200, 196, 14, Color::Hex("#FFD23F"));
        Polygon(p, {{176, 192}, {224, 192}, {200, 222}}, Color::Hex("#FFD23F"));
        // The tank, out of the circle, with a motion arrow.
        RoundRect(p, 380, 214, 96, 36, 10, Color::Hex("#6CC8FF"), Color::Hex("#2A7BE0"), 3, Color::Hex("#164C96"));
        RoundRect(p, 404, 192, 48, 28, 12, Color::Hex("#8ED8FF"), Color::Hex("#3A8BE8"), 3, Color::Hex("#164C96"));
        Line(p, 428, 196, 428, 160, 10, Color::Hex("#3A8BE8"));
        Line(p, 290, 232, 360, 232, 10, Color::Hex("#7BE05A"));
        Polygon(p, {{356, 216}, {356, 248}, {378, 232}}, Color::Hex("#7BE05A"));
        // A warning sign in the corner.
        Polygon(p, {{520, 40}, {566, 120}, {474, 120}}, Color::Hex("#FFD23F"));
        Line(p, 520, 66, 520, 96, 9, Color::Hex("#3A1420"));
        Disc(p, 520, 109, 5, Color::Hex("#3A1420"), Color::Hex("#3A1420"));
        ok &= Save(p, dir, "hint_dash");
    }
    return ok;
}
