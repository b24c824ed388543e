#pragma once
// Shapes for the interface pictures: rounded panels with gradients, rims and shadows, discs,
// rings, stars and polygons, drawn antialiased into an RGBA picture and written as PNG files
// (with a ".sprite.json" beside them when the picture is sliced). Deterministic: the same
// calls write the same bytes.
//
// Coordinates are pixels from the top left; colours are 0..1.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace pk {

constexpr double PI = 3.14159265358979323846;

struct Color {
    double r = 0, g = 0, b = 0, a = 1;
    Color() = default;
    Color(double r_, double g_, double b_, double a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    // From "#RRGGBB" or "#RRGGBBAA".
    static Color Hex(const char* hex);
    Color WithAlpha(double a_) const { return {r, g, b, a_}; }
    Color Scaled(double k) const { return {r * k, g * k, b * k, a}; }
    Color Mix(const Color& o, double t) const {
        return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
    }
};

struct Picture {
    int w, h;
    std::vector<double> px;  // straight RGBA, top row first

    Picture(int w_, int h_) : w(w_), h(h_), px(size_t(w_) * h_ * 4, 0.0) {}

    // Paints `c` over pixel (x, y) with coverage `cover` (0..1).
    void Blend(int x, int y, const Color& c, double cover = 1.0);
    Color Get(int x, int y) const;

    // Every pixel whose centre's coverage `f(x, y)` (0..1) is positive, painted by `paint`.
    // Coverage is measured on a 4×4 grid inside each pixel, so edges are smooth.
    void Fill(const std::function<double(double, double)>& inside,
              const std::function<Color(double, double)>& paint, int x0 = 0, int y0 = 0, int x1 = -1,
              int y1 = -1);

    bool WritePng(const std::filesystem::path& file) const;
};

// Signed distance to a rounded rectangle (negative inside).
double RoundRectDistance(double x, double y, double rx, double ry, double rw, double rh, double radius);

// A rounded panel: vertical gradient from `top` to `bottom`, optional rim of `rimWidth` in
// `rim`, a soft highlight band on its upper half when `gloss` > 0.
void RoundRect(Picture& p, double x, double y, double w, double h, double radius, const Color& top,
               const Color& bottom, double rimWidth = 0, const Color& rim = {}, double gloss = 0);
// A blurred dark shadow under a rounded rectangle (drawn first).
void Shadow(Picture& p, double x, double y, double w, double h, double radius, double blur, double alpha);
// A disc with a radial gradient from `centre` to `edge`.
void Disc(Picture& p, double cx, double cy, double r, const Color& centre, const Color& edge);
// A ring between radii r0 < r1.
void Ring(Picture& p, double cx, double cy, double r0, double r1, const Color& c);
// A filled polygon (even-odd), points in pixels.
void Polygon(Picture& p, const std::vector<std::pair<double, double>>& pts, const Color& c);
// A five-pointed star (point up).
void Star(Picture& p, double cx, double cy, double rOuter, double rInner, const Color& c);
// A thick line with round ends.
void Line(Picture& p, double x0, double y0, double x1, double y1, double width, const Color& c);

// Writes `name`.png under `root` (making folders); with a border (left, bottom, right, top, in
// pixels) also `name`.sprite.json so the engine slices it. Returns false on a write error.
bool Save(const Picture& p, const std::filesystem::path& root, const std::string& name);
bool SaveSliced(const Picture& p, const std::filesystem::path& root, const std::string& name, int left, int bottom,
                int right, int top);

// Picture sets register themselves; the tool runs each in name order.
using SetFn = bool (*)(const std::filesystem::path& resourcesRoot);
struct SetRegistrar {
    SetRegistrar(const char* name, SetFn fn);
};
#define PK_PICTURE_SET(NAME)                                                  \
    static bool NAME##_draw(const std::filesystem::path& root);               \
    static ::pk::SetRegistrar NAME##_registrar(#NAME, &NAME##_draw);          \
    static bool NAME##_draw(const std::filesystem::path& root)

}  // namespace pk
