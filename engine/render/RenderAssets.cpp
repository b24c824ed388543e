// Loaders of the render module's asset kinds: textures and sprites from PNG (with an optional
// "<name>.sprite.json" beside the picture) and materials from ".mat" JSON.
#include <cmath>
#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Resources.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace engine {

namespace {

// Integers pass as well as fractions. The type test comes first because get<double> throws on a
// string or an object.
bool Finite(const json& j) { return j.is_number() && std::isfinite(j.get<double>()); }

// Demands exactly n finite numbers. On failure out may be partly written: [1, 2, "x"] with n = 3
// has already stored 1 and 2, so callers use the buffer only after true.
bool ReadFloats(const json& j, float* out, size_t n) {
    if (!j.is_array() || j.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!Finite(j[i])) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

// Takes an HTML colour string, three numbers with alpha set to 1, or four numbers. A three-element
// array with a bad entry falls through to the second read, which refuses it by its size, so c is
// untouched by a bad array.
bool ReadColorValue(const json& j, Color& c) {
    if (j.is_string()) return Color::TryParseHtml(j.get<std::string>(), c);
    float v[4] = {0, 0, 0, 1};
    if (j.is_array() && j.size() == 3 && ReadFloats(j, v, 3)) {
        c = Color(v[0], v[1], v[2], 1.0f);
        return true;
    }
    if (ReadFloats(j, v, 4)) {
        c = Color(v[0], v[1], v[2], v[3]);
        return true;
    }
    return false;
}

// The sidecar of a picture: "<dir>/<name>.sprite.json" for "<dir>/<name>.png".
std::string SidecarOf(const std::string& pngPath) {
    // stem() drops only the last extension, so "ui/hero.big.png" gives "ui/hero.big.sprite.json".
    fs::path p(pngPath);
    return (p.parent_path() / (p.stem().string() + ".sprite.json")).string();
}

// Reads the sidecar if there is one; null json when absent, logged and null when broken.
json ReadSidecar(const std::string& pngPath) {
    std::string side = SidecarOf(pngPath);
    std::error_code ec;
    // The error_code overload makes a file system failure count as "no sidecar" instead of
    // throwing.
    if (!fs::is_regular_file(side, ec)) return json();
    std::string text;
    if (!Resources::ReadFile(side, text)) {
        Debug::LogError(side + ": cannot read");
        return json();
    }
    try {
        json j = json::parse(text);
        if (!j.is_object()) {
            Debug::LogError(side + ": bad sprite settings: not an object");
            return json();
        }
        return j;
    } catch (const std::exception& e) {
        Debug::LogError(side + ": bad sprite settings: " + e.what());
        return json();
    }
}

// Null json, which ReadSidecar gives for a missing or broken file, leaves the texture's defaults,
// as does a key that is not a string. Any string other than "Point" or "Repeat" turns that flag
// off.
void ApplyTextureSettings(const json& j, Texture2D& t) {
    if (!j.is_object()) return;
    if (j.contains("filterMode") && j["filterMode"].is_string()) t.filterPoint = j["filterMode"] == "Point";
    if (j.contains("wrapMode") && j["wrapMode"].is_string()) t.wrapRepeat = j["wrapMode"] == "Repeat";
}

// full is the path that is opened, while res only supplies the name. A picture that cannot be
// decoded fails the load; a bad sidecar does not.
std::shared_ptr<void> LoadTexture(const std::string& full, const std::string& res) {
    Bitmap img;
    std::string err;
    if (!LoadPngFile(full, img, err)) {
        Debug::LogError(full + ": cannot load the picture: " + err);
        return nullptr;
    }
    auto t = std::make_shared<Texture2D>();
    t->name = fs::path(res).filename().string();
    t->width = img.width;
    t->height = img.height;
    t->pixels = std::move(img.pixels);
    ApplyTextureSettings(ReadSidecar(full), *t);
    return t;
}

std::shared_ptr<void> LoadSprite(const std::string& full, const std::string& res) {
    // The texture comes through Resources under the same res, with the requested type choosing
    // LoadTexture, so the picture is not decoded here. Both loaders read the sidecar: that one for
    // filter and wrap, this one for the sprite's shape.
    auto* tex = Resources::Load<Texture2D>(res);
    if (!tex) return nullptr;
    auto s = std::make_shared<Sprite>();
    s->name = fs::path(res).filename().string();
    s->texture = tex;
    // The whole picture is the starting value, and it stays when there is no sidecar or its rect
    // is refused.
    s->rect = {0, 0, float(tex->width), float(tex->height)};
    json j = ReadSidecar(full);
    if (!j.is_object()) return s;
    const std::string side = SidecarOf(full);
    float v[4];
    if (j.contains("rect")) {
        // Edges may touch the border of the picture: with a width of 64, x = 32 and width = 32
        // pass as 64 <= 64, while x = 40 gives 72 and is refused.
        if (ReadFloats(j["rect"], v, 4) && v[0] >= 0 && v[1] >= 0 && v[2] > 0 && v[3] > 0 &&
            v[0] + v[2] <= float(tex->width) && v[1] + v[3] <= float(tex->height))
            s->rect = {v[0], v[1], v[2], v[3]};
        else Debug::LogError(side + ": \"rect\" must be [x, y, width, height] inside the picture; the whole picture is used");
    }
    if (j.contains("pivot")) {
        if (ReadFloats(j["pivot"], v, 2)) s->pivot = {v[0], v[1]};
        else Debug::LogError(side + ": \"pivot\" must be [x, y]; the centre is used");
    }
    if (j.contains("border")) {
        // Measured against s->rect and not the picture, so "rect" has to be handled before this.
        // Left plus right may use up the full width but not exceed it, and likewise bottom plus
        // top.
        if (ReadFloats(j["border"], v, 4) && v[0] >= 0 && v[1] >= 0 && v[2] >= 0 && v[3] >= 0 &&
            v[0] + v[2] <= s->rect.width && v[1] + v[3] <= s->rect.height)
            s->border = {v[0], v[1], v[2], v[3]};
        else Debug::LogError(side + ": \"border\" must be [left, bottom, right, top] within the sprite; no border is used");
    }
    if (j.contains("pixelsPerUnit")) {
        // The comparison is made on the float, so a tiny double such as 1e-60, which rounds to
        // zero, is refused too.
        if (Finite(j["pixelsPerUnit"]) && j["pixelsPerUnit"].get<float>() > 0.0f)
            s->pixelsPerUnit = j["pixelsPerUnit"].get<float>();
        else Debug::LogError(side + ": \"pixelsPerUnit\" must be a positive number; 100 is used");
    }
    return s;
}

// Returns null only when the file as a whole is unusable. A bad field is logged and skipped, so
// the material still loads with the remaining fields.
std::shared_ptr<void> LoadMaterial(const std::string& full, const std::string& res) {
    std::string text;
    if (!Resources::ReadFile(full, text)) return nullptr;
    json j;
    try {
        j = json::parse(text);
    } catch (const std::exception& e) {
        Debug::LogError(full + ": bad material: " + e.what());
        return nullptr;
    }
    if (!j.is_object()) {
        Debug::LogError(full + ": bad material: not an object");
        return nullptr;
    }
    auto m = std::make_shared<Material>();
    m->name = fs::path(res).filename().string();
    auto bad = [&](const std::string& what) { Debug::LogError(full + ": material field " + what + " ignored"); };
    if (j.contains("shader")) {
        if (j["shader"].is_string()) m->shader = j["shader"].get<std::string>();
        else bad("\"shader\"");
    }
    if (j.contains("renderQueue")) {
        // The range is checked in 64 bits before narrowing to int, so 4294967296 is reported and
        // cannot wrap to 0. The value -1 leaves the choice of queue to the shader.
        if (j["renderQueue"].is_number_integer() && j["renderQueue"].get<int64_t>() >= -1 &&
            j["renderQueue"].get<int64_t>() <= 5000)
            m->renderQueue = j["renderQueue"].get<int>();
        else bad("\"renderQueue\"");
    }
    // An explicit null sets a null texture and is not an error. A string is a resource path, and
    // any other type is reported.
    auto loadTex = [&](const json& v, const std::string& prop) {
        if (v.is_null()) {
            m->SetTexture(prop, nullptr);
            return;
        }
        if (!v.is_string()) return bad("\"" + prop + "\"");
        m->SetTexture(prop, Resources::Load<Texture2D>(v.get<std::string>()));
    };
    if (j.contains("color")) {
        Color c;
        if (ReadColorValue(j["color"], c)) m->set_color(c);
        else bad("\"color\"");
    }
    // Handled before the "textures" section, so a "_MainTex" entry there is set after this one.
    if (j.contains("mainTexture")) loadTex(j["mainTexture"], "_MainTex");
    // A missing section is skipped silently, one that is not an object is reported once, and
    // otherwise fn runs for each entry.
    auto section = [&](const char* key, auto fn) {
        if (!j.contains(key)) return;
        if (!j[key].is_object()) return bad(std::string("\"") + key + "\"");
        for (auto& [name, v] : j[key].items()) fn(name, v);
    };
    section("floats", [&](const std::string& n, const json& v) {
        if (Finite(v)) m->SetFloat(n, v.get<float>());
        else bad("\"floats." + n + "\"");
    });
    section("colors", [&](const std::string& n, const json& v) {
        Color c;
        if (ReadColorValue(v, c)) m->SetColor(n, c);
        else bad("\"colors." + n + "\"");
    });
    section("vectors", [&](const std::string& n, const json& v) {
        float f[4];
        if (ReadFloats(v, f, 4)) m->SetVector(n, Vector4(f[0], f[1], f[2], f[3]));
        else bad("\"vectors." + n + "\"");
    });
    section("matrices", [&](const std::string& n, const json& v) {
        float f[16];
        if (!ReadFloats(v, f, 16)) return bad("\"matrices." + n + "\"");
        // The matrix is indexed by column first, so the indices swap: the fourth number of the
        // file, f[3] at row 0 and column 3, lands in mat[3][0].
        Matrix4x4 mat(1.0f);
        // Written row by row, as people read matrices.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) mat[c][r] = f[r * 4 + c];
        m->SetMatrix(n, mat);
    });
    section("textures", [&](const std::string& n, const json& v) { loadTex(v, n); });
    return m;
}

// The global object registers the loaders during static initialisation. Texture2D and Sprite share
// ".png", so the type asked for has to tell them apart.
struct Installer {
    Installer() {
        Resources::RegisterLoader(typeid(Texture2D), {".png"}, LoadTexture);
        Resources::RegisterLoader(typeid(Sprite), {".png"}, LoadSprite);
        Resources::RegisterLoader(typeid(Material), {".mat"}, LoadMaterial);
    }
} g_installer;

}  // namespace
}  // namespace engine
