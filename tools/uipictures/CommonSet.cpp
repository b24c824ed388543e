// Pictures every screen shares: sliced buttons in the game's colours, the card behind popups,
// the close button, the gold coin and the diamond. Under UISprite/Common/.
#include "PictureKit.h"

using namespace pk;

namespace {

bool Button(const std::filesystem::path& dir, const std::string& name, const char* top, const char* bottom,
            const char* rim) {
    Picture p(96, 96);
    Shadow(p, 6, 10, 84, 80, 26, 6, 0.35);
    RoundRect(p, 4, 4, 88, 84, 28, Color::Hex(top), Color::Hex(bottom), 4, Color::Hex(rim), 0.35);
    return SaveSliced(p, dir, name, 32, 32, 32, 32);
}

}  // namespace

PK_PICTURE_SET(Common) {
    const auto dir = root / "UISprite/Common";
    bool ok = true;
    ok &= Button(dir, "btn_green", "#7BE05A", "#2F9E2A", "#1D6B1B");
    ok &= Button(dir, "btn_orange", "#FFC24A", "#F07A12", "#A44D05");
    ok &= Button(dir, "btn_blue", "#6CC8FF", "#2A7BE0", "#164C96");
    ok &= Button(dir, "btn_red", "#FF8A7A", "#E0362A", "#97201A");
    ok &= Button(dir, "btn_grey", "#C9CED6", "#7D8591", "#4E545C");
    ok &= Button(dir, "btn_purple", "#C79BFF", "#7B45E0", "#4C2596");

    {  // The card behind popups: light top, a thick dark rim.
        Picture p(128, 128);
        Shadow(p, 6, 10, 116, 112, 30, 8, 0.45);
        RoundRect(p, 4, 4, 120, 116, 30, Color::Hex("#FFF6E0"), Color::Hex("#F2DDB0"), 6, Color::Hex("#8A5A2B"));
        ok &= SaveSliced(p, dir, "panel_card", 44, 44, 44, 44);
    }
    {  // A darker inset strip for rows inside cards.
        Picture p(64, 64);
        RoundRect(p, 2, 2, 60, 60, 16, Color::Hex("#E8C98F"), Color::Hex("#DDB877"), 3, Color::Hex("#B98A4A"));
        ok &= SaveSliced(p, dir, "panel_row", 20, 20, 20, 20);
    }
    {  // Close: a red disc with a white cross.
        Picture p(80, 80);
        Disc(p, 40, 42, 36, Color::Hex("#7A1410"), Color::Hex("#7A1410"));
        Disc(p, 40, 40, 33, Color::Hex("#FF7A66"), Color::Hex("#D42A1E"));
        Line(p, 27, 27, 53, 53, 9, Color(1, 1, 1));
        Line(p, 53, 27, 27, 53, 9, Color(1, 1, 1));
        ok &= Save(p, dir, "btn_close");
    }
    {  // Gold coin: rim, face, a star stamped in it, a glint.
        Picture p(64, 64);
        Disc(p, 32, 33, 30, Color::Hex("#A8630A"), Color::Hex("#A8630A"));
        Disc(p, 32, 31, 28, Color::Hex("#FFE680"), Color::Hex("#F4A81C"));
        Ring(p, 32, 31, 20, 23, Color::Hex("#D98A12"));
        Star(p, 32, 31, 13, 6, Color::Hex("#D98A12"));
        Disc(p, 22, 20, 6, Color(1, 1, 1, 0.8), Color(1, 1, 1, 0));
        ok &= Save(p, dir, "coin");
    }
    {  // Diamond: a faceted gem.
        Picture p(64, 64);
        Polygon(p, {{12, 22}, {22, 8}, {42, 8}, {52, 22}, {32, 58}}, Color::Hex("#1B6FD1"));
        Polygon(p, {{15, 22}, {24, 11}, {40, 11}, {49, 22}}, Color::Hex("#9FE4FF"));
        Polygon(p, {{15, 24}, {49, 24}, {32, 53}}, Color::Hex("#46B4FF"));
        Polygon(p, {{24, 24}, {40, 24}, {32, 50}}, Color::Hex("#7AD3FF"));
        Disc(p, 26, 15, 4, Color(1, 1, 1, 0.9), Color(1, 1, 1, 0));
        ok &= Save(p, dir, "diamond");
    }
    return ok;
}
