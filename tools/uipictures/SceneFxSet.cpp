// The battle field's colour swatch and the cracked-glass normal map of the broken-screen effect.
#include <cmath>
#include <cstdint>
#include <vector>

#include "PictureKit.h"

using namespace pk;

namespace {

// A small fixed generator: the same cracks on every run.
struct Lcg {
    uint32_t s;
    double Next() {
        s = s * 1664525u + 1013904223u;
        return double(s >> 8) / double(1u << 24);
    }
    double Range(double a, double b) { return a + (b - a) * Next(); }
};

struct Seg {
    double x0, y0, x1, y1;
};

double DistanceTo(const Seg& s, double x, double y, double& dx, double& dy) {
    double vx = s.x1 - s.x0, vy = s.y1 - s.y0;
    double len2 = vx * vx + vy * vy;
    double t = len2 > 0 ? ((x - s.x0) * vx + (y - s.y0) * vy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    dx = x - (s.x0 + vx * t);
    dy = y - (s.y0 + vy * t);
    return std::sqrt(dx * dx + dy * dy);
}

// Jagged crack lines from an impact point: rays that wander outwards with side branches,
// rings joining neighbouring rays, and a shattered core.
std::vector<Seg> Cracks(int size, double cx, double cy) {
    Lcg rnd{20240611u};
    std::vector<Seg> segs;
    const int rays = 13;
    std::vector<std::vector<std::pair<double, double>>> paths(rays);
    for (int r = 0; r < rays; ++r) {
        double a = 2 * PI * (r + rnd.Range(-0.3, 0.3)) / rays;
        double x = cx, y = cy;
        paths[r].push_back({x, y});
        while (x > -40 && x < size + 40 && y > -40 && y < size + 40) {
            a += rnd.Range(-0.28, 0.28);
            double step = rnd.Range(22, 44);
            double nx = x + std::cos(a) * step, ny = y + std::sin(a) * step;
            segs.push_back({x, y, nx, ny});
            if (rnd.Next() < 0.22) {  // a side branch
                double b = a + (rnd.Next() < 0.5 ? -1 : 1) * rnd.Range(0.4, 0.8), bx = nx, by = ny;
                int n = 2 + int(rnd.Next() * 3);
                for (int i = 0; i < n; ++i) {
                    b += rnd.Range(-0.3, 0.3);
                    double s2 = rnd.Range(14, 28);
                    segs.push_back({bx, by, bx + std::cos(b) * s2, by + std::sin(b) * s2});
                    bx += std::cos(b) * s2;
                    by += std::sin(b) * s2;
                }
            }
            x = nx;
            y = ny;
            paths[r].push_back({x, y});
        }
    }
    // Rings: at a few radii, join each ray to the next where both reach that far.
    auto at = [&](int r, double radius, double& x, double& y) {
        for (auto& p : paths[size_t(r)])
            if (std::hypot(p.first - cx, p.second - cy) >= radius) {
                x = p.first;
                y = p.second;
                return true;
            }
        return false;
    };
    for (double radius : {48.0, 110.0, 190.0, 290.0})
        for (int r = 0; r < rays; ++r) {
            if (rnd.Next() > 0.75) continue;
            double x0, y0, x1, y1;
            if (at(r, radius * rnd.Range(0.9, 1.1), x0, y0) && at((r + 1) % rays, radius * rnd.Range(0.9, 1.1), x1, y1)) {
                // Bowed outwards through a middle point.
                double mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
                double ox = mx - cx, oy = my - cy, ol = std::hypot(ox, oy);
                mx += ox / ol * radius * 0.12;
                my += oy / ol * radius * 0.12;
                segs.push_back({x0, y0, mx, my});
                segs.push_back({mx, my, x1, y1});
            }
        }
    for (int i = 0; i < 26; ++i) {  // the shattered core
        double a = rnd.Range(0, 2 * PI), r0 = rnd.Range(2, 14), r1 = r0 + rnd.Range(8, 22);
        double a1 = a + rnd.Range(-0.5, 0.5);
        segs.push_back({cx + std::cos(a) * r0, cy + std::sin(a) * r0, cx + std::cos(a1) * r1, cy + std::sin(a1) * r1});
    }
    return segs;
}

// Normals tilt towards the nearest crack on its flanks (a valley of width w) and lie flat
// elsewhere; xy in the red and green channels with 128 for none (so flat glass moves nothing),
// z in blue.
bool CrackNormals(const std::filesystem::path& file) {
    const int size = 512;
    const double cx = 176, cy = 250, w = 3.2, peak = 0.45;
    const std::vector<Seg> segs = Cracks(size, cx, cy);
    Picture p(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double best = 1e9, bx = 0, by = 0;
            for (const Seg& s : segs) {
                double dx, dy;
                double d = DistanceTo(s, x + 0.5, y + 0.5, dx, dy);
                if (d < best) {
                    best = d;
                    bx = dx;
                    by = dy;
                }
            }
            double nx = 0, ny = 0;
            if (best > 1e-6 && best < 5 * w) {
                // Slope of -exp(-(d/w)^2), scaled so its steepest point tilts by `peak`.
                double g = peak * (best / (w / std::sqrt(2.0))) * std::exp(0.5 - best * best / (w * w));
                nx = -g * bx / best;
                ny = g * by / best;  // picture rows grow downwards, the map's y upwards
            }
            double nz = std::sqrt(std::max(0.0, 1 - nx * nx - ny * ny));
            double* px = &p.px[(size_t(y) * size + x) * 4];
            px[0] = (128 + nx * 127) / 255;
            px[1] = (128 + ny * 127) / 255;
            px[2] = (128 + nz * 127) / 255;
            px[3] = 1;
        }
    return p.WritePng(file);
}

// The backdrop's swatch: the map's stone from its shaded foot up to its sunlit top, with faint
// strata so the large faces do not read as flat plastic.
bool Swatch(const std::filesystem::path& file) {
    const int w = 16, h = 128;
    const Color foot = Color::Hex("#4A4262"), top = Color::Hex("#8A7C9A");
    Picture p(w, h);
    for (int y = 0; y < h; ++y) {
        double t = 1.0 - double(y) / (h - 1);  // the picture's top row is the top of a face
        Color c = foot.Mix(top, std::pow(t, 0.8));
        double band = 0.035 * std::sin(t * 2 * PI * 5.0);
        for (int x = 0; x < w; ++x) {
            double* px = &p.px[(size_t(y) * w + x) * 4];
            px[0] = std::clamp(c.r + band, 0.0, 1.0);
            px[1] = std::clamp(c.g + band, 0.0, 1.0);
            px[2] = std::clamp(c.b + band, 0.0, 1.0);
            px[3] = 1;
        }
    }
    return p.WritePng(file);
}

}  // namespace

PK_PICTURE_SET(SceneFx) {
    std::filesystem::create_directories(root / "Texture/Effect");
    std::filesystem::create_directories(root / "Scene/scene02/Textures");
    bool ok = CrackNormals(root / "Texture/Effect/crack_normal.png");
    ok &= Swatch(root / "Scene/scene02/Textures/color_swatch.png");
    return ok;
}
