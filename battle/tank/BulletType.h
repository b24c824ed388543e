#pragma once
#include <string_view>

// Bullet kinds; the name is also the template's name under "Bullet/".
struct BulletType {
    static constexpr std::string_view NormalBullet = "NormalBullet";
};
