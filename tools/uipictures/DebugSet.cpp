// Pictures of the developer panels: a dark see-through card, the inset behind an input field
// and the small "GM" button. Under UISprite/Debug/.
#include "PictureKit.h"

using namespace pk;

PK_PICTURE_SET(Debug) {
    const auto dir = root / "UISprite/Debug";
    bool ok = true;
    {  // The editing area: deep navy, mostly opaque, with a thin steel rim.
        Picture p(128, 128);
        Shadow(p, 6, 10, 116, 112, 26, 8, 0.4);
        RoundRect(p, 4, 4, 120, 116, 26, Color::Hex("#1C2536E6"), Color::Hex("#0E1420EB"), 3, Color::Hex("#5E7A9C"));
        ok &= SaveSliced(p, dir, "gm_panel", 40, 40, 40, 40);
    }
    {  // An input field: darker than the card, a light rim so the field reads as a box.
        Picture p(64, 64);
        RoundRect(p, 2, 2, 60, 60, 12, Color::Hex("#070B12"), Color::Hex("#121A28"), 3, Color::Hex("#7FA6D6"));
        ok &= SaveSliced(p, dir, "gm_field", 18, 18, 18, 18);
    }
    {  // The "GM" button: a dark pill with an amber rim.
        Picture p(96, 64);
        Shadow(p, 4, 6, 88, 54, 20, 4, 0.35);
        RoundRect(p, 3, 3, 90, 54, 20, Color::Hex("#3A4660E6"), Color::Hex("#1A2233E6"), 3, Color::Hex("#FFB640"), 0.3);
        ok &= SaveSliced(p, dir, "gm_button", 24, 24, 24, 24);
    }
    return ok;
}
