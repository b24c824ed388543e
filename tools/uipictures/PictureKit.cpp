/*
 * Rasterises simple shapes into an in-memory picture of doubles and writes the result as PNG.
 * Apart from Shadow, the shape functions end up in Fill with an inside test, a paint function and
 * a bounding box. Fill turns the test into coverage and hands it to Blend, which composites over
 * what is already there, so call order decides what lies on top. Picture sets enter a shared table
 * through SetRegistrar, and main runs them and reports failures in its exit code.
 */
#include "PictureKit.h"

#include <cstdio>
#include <fstream>
#include <map>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace pk {

// Reads digit pairs; a missing pair keeps its default, so "#FF8A4A" has three pairs and alpha
// stays 255, giving 1.0. A trailing odd digit is dropped by the division.
Color Color::Hex(const char* hex) {
    unsigned v[4] = {0, 0, 0, 255};
    const char* s = hex[0] == '#' ? hex + 1 : hex;
    size_t n = std::char_traits<char>::length(s) / 2;
    for (size_t i = 0; i < n && i < 4; ++i) std::sscanf(s + 2 * i, "%2x", &v[i]);
    return {v[0] / 255.0, v[1] / 255.0, v[2] / 255.0, v[3] / 255.0};
}

// Source-over for straight alpha: colours are weighted by alpha, then divided by the resulting
// alpha. White at 0.5 over opaque black gives outA 1 and grey 0.5; over an empty pixel the colour
// is stored undimmed. Pixels outside the picture are ignored, so shapes may overhang it.
void Picture::Blend(int x, int y, const Color& c, double cover) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    double a = std::clamp(c.a * cover, 0.0, 1.0);
    if (a <= 0) return;
    double* d = &px[(size_t(y) * w + x) * 4];
    double outA = a + d[3] * (1 - a);
    if (outA <= 0) return;
    d[0] = (c.r * a + d[0] * d[3] * (1 - a)) / outA;
    d[1] = (c.g * a + d[1] * d[3] * (1 - a)) / outA;
    d[2] = (c.b * a + d[2] * d[3] * (1 - a)) / outA;
    d[3] = outA;
}

// Has no bounds check, unlike Blend, so x and y must lie inside the picture.
Color Picture::Get(int x, int y) const {
    const double* d = &px[(size_t(y) * w + x) * 4];
    return {d[0], d[1], d[2], d[3]};
}

void Picture::Fill(const std::function<double(double, double)>& inside,
                   const std::function<Color(double, double)>& paint, int x0, int y0, int x1, int y1) {
    // A negative end stands for the full extent and must be replaced before the clamp below, which
    // would otherwise leave an empty range.
    if (x1 < 0) x1 = w;
    if (y1 < 0) y1 = h;
    x0 = std::max(0, x0), y0 = std::max(0, y0), x1 = std::min(w, x1), y1 = std::min(h, y1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            double cover = 0;
            // Samples sit at offsets 0.125, 0.375, 0.625 and 0.875 on each axis; 8 hits of 16 give
            // coverage 0.5. The paint function runs just once, at the pixel centre.
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) cover += inside(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4);
            cover /= 16;
            if (cover > 0) Blend(x, y, paint(x + 0.5, y + 0.5), cover);
        }
}

bool Picture::WritePng(const std::filesystem::path& file) const {
    std::vector<uint8_t> bytes(px.size());
    // Clamping comes first because Blend does not limit colour channels; 0.5 becomes 127.5 and
    // rounds to 128.
    for (size_t i = 0; i < px.size(); ++i) bytes[i] = uint8_t(std::lround(std::clamp(px[i], 0.0, 1.0) * 255.0));
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // Written beside the target and then renamed, so a failed write leaves an existing picture
    // untouched. A folder error is not checked here, since the write then fails itself.
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    if (stbi_write_png(tmp.string().c_str(), w, h, 4, bytes.data(), w * 4) == 0) return false;
    std::filesystem::rename(tmp, file, ec);
    return !ec;
}

// Folds the point into one quadrant and measures from the centre of the corner arc. For a 100 by
// 40 box with radius 10, the middle gives qx -40 and qy -10, so the result is -10 - 10 = -20, the
// distance to the nearest edge.
double RoundRectDistance(double x, double y, double rx, double ry, double rw, double rh, double radius) {
    double cx = rx + rw / 2, cy = ry + rh / 2;
    double qx = std::abs(x - cx) - (rw / 2 - radius), qy = std::abs(y - cy) - (rh / 2 - radius);
    double ox = std::max(qx, 0.0), oy = std::max(qy, 0.0);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0) - radius;
}

void RoundRect(Picture& p, double x, double y, double w, double h, double radius, const Color& top,
               const Color& bottom, double rimWidth, const Color& rim, double gloss) {
    auto body = [&](double px_, double py) { return RoundRectDistance(px_, py, x, y, w, h, radius) <= 0 ? 1.0 : 0.0; };
    const int X0 = int(x) - 1, Y0 = int(y) - 1, X1 = int(x + w) + 2, Y1 = int(y + h) + 2;
    if (rimWidth > 0) {
        // The rim colour fills the whole body and the inner panel is painted over it, so a
        // translucent panel lets the rim colour show through.
        p.Fill(body, [&](double, double) { return rim; }, X0, Y0, X1, Y1);
        const double ix = x + rimWidth, iy = y + rimWidth, iw = w - 2 * rimWidth, ih = h - 2 * rimWidth;
        // Shrinking the radius with the inset keeps the rim equally thick around the corners.
        const double ir = std::max(0.0, radius - rimWidth);
        p.Fill([&](double a, double b) { return RoundRectDistance(a, b, ix, iy, iw, ih, ir) <= 0 ? 1.0 : 0.0; },
               [&](double, double py) { return top.Mix(bottom, std::clamp((py - iy) / ih, 0.0, 1.0)); }, X0, Y0,
               X1, Y1);
    } else {
        p.Fill(body, [&](double, double py) { return top.Mix(bottom, std::clamp((py - y) / h, 0.0, 1.0)); }, X0, Y0,
               X1, Y1);
    }
    if (gloss > 0) {
        // With x 4, width 120, radius 20 and rim 4 the inset is max(4, 7) = 7, so the band starts
        // at 11 and is 106 wide. Its white fades from alpha gloss to 0 downwards.
        const double gx = x + std::max(rimWidth, radius * 0.35), gy = y + rimWidth + 2;
        const double gw = w - 2 * std::max(rimWidth, radius * 0.35), gh = (h - 2 * rimWidth) * 0.42;
        p.Fill([&](double a, double b) {
                   return RoundRectDistance(a, b, gx, gy, gw, gh, std::max(1.0, radius - rimWidth - 2)) <= 0 ? 1.0 : 0.0;
               },
               [&](double, double py) {
                   return Color(1, 1, 1, gloss * (1.0 - std::clamp((py - gy) / gh, 0.0, 1.0)));
               },
               X0, Y0, X1, Y1);
    }
}

void Shadow(Picture& p, double x, double y, double w, double h, double radius, double blur, double alpha) {
    const int X0 = int(x - blur) - 1, Y0 = int(y - blur) - 1, X1 = int(x + w + blur) + 2, Y1 = int(y + h + blur) + 2;
    for (int py = std::max(0, Y0); py < std::min(p.h, Y1); ++py)
        for (int px_ = std::max(0, X0); px_ < std::min(p.w, X1); ++px_) {
            double d = RoundRectDistance(px_ + 0.5, py + 0.5, x, y, w, h, radius);
            // Full strength lasts until blur / 4 inside the edge and reaches zero at 3/4 blur
            // outside. On the edge t is 0.75, squared to about 0.56 of alpha. blur must be above
            // zero, as it divides.
            double t = 1.0 - std::clamp((d + blur * 0.25) / blur, 0.0, 1.0);
            if (t > 0) p.Blend(px_, py, Color(0, 0, 0, alpha * t * t));
        }
}

void Disc(Picture& p, double cx, double cy, double r, const Color& centre, const Color& edge) {
    p.Fill([&](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r ? 1.0 : 0.0; },
           [&](double x, double y) {
               double d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) / r;
               // Mix also blends alpha, so an edge colour with alpha 0 makes a fading glow. The
               // clamp covers rim pixels whose centre lies beyond r.
               return centre.Mix(edge, std::clamp(d, 0.0, 1.0));
           },
           int(cx - r) - 1, int(cy - r) - 1, int(cx + r) + 2, int(cy + r) + 2);
}

void Ring(Picture& p, double cx, double cy, double r0, double r1, const Color& c) {
    p.Fill([&](double x, double y) {
               double d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
               return d2 <= r1 * r1 && d2 >= r0 * r0 ? 1.0 : 0.0;
           },
           [&](double, double) { return c; }, int(cx - r1) - 1, int(cy - r1) - 1, int(cx + r1) + 2, int(cy + r1) + 2);
}

void Polygon(Picture& p, const std::vector<std::pair<double, double>>& pts, const Color& c) {
    if (pts.size() < 3) return;
    double minx = 1e9, miny = 1e9, maxx = -1e9, maxy = -1e9;
    for (auto [x, y] : pts) minx = std::min(minx, x), miny = std::min(miny, y), maxx = std::max(maxx, x), maxy = std::max(maxy, y);
    p.Fill([&](double x, double y) {
               bool in = false;
               // j trails i and starts at the last point, which closes the outline without
               // repeating the first.
               for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                   auto [xi, yi] = pts[i];
                   auto [xj, yj] = pts[j];
                   // Counts edges crossed to the right of the sample. Horizontal edges fail the
                   // first test, so the division never meets yj equal to yi.
                   if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
               }
               return in ? 1.0 : 0.0;
           },
           [&](double, double) { return c; }, int(minx) - 1, int(miny) - 1, int(maxx) + 2, int(maxy) + 2);
}

void Star(Picture& p, double cx, double cy, double rOuter, double rInner, const Color& c) {
    std::vector<std::pair<double, double>> pts;
    for (int i = 0; i < 10; ++i) {
        // Starts at -90 degrees, which is up because y grows downwards, and steps 36 degrees
        // between outer and inner points.
        double a = -PI / 2 + i * PI / 5;
        double r = i % 2 == 0 ? rOuter : rInner;
        pts.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    Polygon(p, pts, c);
}

void Line(Picture& p, double x0, double y0, double x1, double y1, double width, const Color& c) {
    const double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy, hw = width / 2;
    p.Fill([&](double x, double y) {
               // Projects the sample onto the segment; clamping t to the end points produces the
               // round caps. A zero-length line becomes a dot of diameter width.
               double t = len2 > 0 ? std::clamp(((x - x0) * dx + (y - y0) * dy) / len2, 0.0, 1.0) : 0.0;
               double ex = x0 + t * dx - x, ey = y0 + t * dy - y;
               return ex * ex + ey * ey <= hw * hw ? 1.0 : 0.0;
           },
           [&](double, double) { return c; }, int(std::min(x0, x1) - hw) - 1, int(std::min(y0, y1) - hw) - 1,
           int(std::max(x0, x1) + hw) + 2, int(std::max(y0, y1) + hw) + 2);
}

bool Save(const Picture& p, const std::filesystem::path& root, const std::string& name) {
    return p.WritePng(root / (name + ".png"));
}

bool SaveSliced(const Picture& p, const std::filesystem::path& root, const std::string& name, int left, int bottom,
                int right, int top) {
    // The PNG goes first, so a later failure with the border file still leaves the new picture in
    // place.
    if (!Save(p, root, name)) return false;
    std::filesystem::path json = root / (name + ".sprite.json");
    std::filesystem::path tmp = json;
    tmp += ".tmp";
    {
        // The enclosing block closes the stream before the rename, which Windows may refuse for an
        // open file.
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f << "{ \"border\": [" << left << ", " << bottom << ", " << right << ", " << top << "] }\n";
        if (!f) return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, json, ec);
    return !ec;
}

namespace {
std::map<std::string, SetFn>& Sets() {
    // Built on first use, so registrars in other source files can add to it during static
    // initialisation, whatever their order.
    static std::map<std::string, SetFn> sets;
    return sets;
}
}  // namespace

// A repeated name replaces the earlier set.
SetRegistrar::SetRegistrar(const char* name, SetFn fn) { Sets()[name] = fn; }

}  // namespace pk

// uipictures <assets/Resources folder>: draws every registered picture set.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: uipictures <assets/Resources folder>\n");
        return 2;
    }
    int failed = 0;
    // Carries on after a failure, so one run names every set that failed.
    for (auto& [name, fn] : pk::Sets())
        if (!fn(argv[1])) {
            std::fprintf(stderr, "uipictures: the set %s could not be written\n", name.c_str());
            ++failed;
        }
    return failed ? 1 : 0;
}
