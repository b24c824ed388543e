// Draws the effect pictures from simple shapes: the four slime splashes of the mucus ball
// ("Texture/img_jet_1".."4") and the particle textures of the effect templates. Deterministic.
//
//   fxpictures <assets/Resources folder>
//
// Built and run by the build (tools/CMakeLists.txt, target vt_fx_pictures); the files are committed.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr double PI = 3.14159265358979323846;

struct Picture {
    int w, h;
    std::vector<uint8_t> rgba;  // top row first, as PNG files store it
    Picture(int w_, int h_) : w(w_), h(h_), rgba(size_t(w_) * h_ * 4, 0) {}
    void Set(int x, int y, double r, double g, double b, double a) {
        uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
        auto c = [](double v) { return uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
        p[0] = c(r), p[1] = c(g), p[2] = c(b), p[3] = c(a);
    }
    // Written beside its place and renamed over it, so a reader never sees half a file.
    bool Write(const std::filesystem::path& file) const {
        std::filesystem::path tmp = file;
        tmp += ".tmp";
        if (stbi_write_png(tmp.string().c_str(), w, h, 4, rgba.data(), w * 4) == 0) return false;
        std::error_code ec;
        std::filesystem::rename(tmp, file, ec);
        return !ec;
    }
};

uint32_t g_seed = 0xC0FFEEu;
double Rand() {
    g_seed = g_seed * 1664525u + 1013904223u;
    return double(g_seed >> 8) / double(1u << 24);
}

double Smooth(double e0, double e1, double x) {
    double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

struct Blob {
    double x, y, r;
};

// A slime splash: a field of round blobs (a body, lobes, drips and loose drops) cut at one
// level, green with a darker rim and a wet highlight.
Picture Splash(int size, const std::vector<Blob>& blobs) {
    Picture p(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double u = (x + 0.5) / size, v = (y + 0.5) / size;
            // Each blob reaches out to twice its radius and is worth 0.42 at its radius, so
            // one blob alone shows at its size and neighbours melt together.
            double f = 0.0;
            for (const Blob& b : blobs) {
                double dx = u - b.x, dy = v - b.y;
                double q = 1.0 - (dx * dx + dy * dy) / (4.0 * b.r * b.r);
                if (q > 0.0) f += q * q * q;
            }
            double edge = Smooth(0.38, 0.46, f);
            if (edge <= 0.0) continue;
            double depth = Smooth(0.42, 1.2, f);  // 0 at the rim, 1 deep inside
            double r = 0.28 + 0.22 * depth, g = 0.55 + 0.30 * depth, b = 0.10 + 0.08 * depth;
            // Highlight up and to the left of each big blob.
            double hl = 0.0;
            for (const Blob& bl : blobs) {
                if (bl.r < 0.1) continue;
                double dx = u - (bl.x - bl.r * 0.35), dy = v - (bl.y - bl.r * 0.35);
                hl = std::max(hl, 1.0 - Smooth(0.0, bl.r * 0.45, std::sqrt(dx * dx + dy * dy)));
            }
            r += hl * 0.45, g += hl * 0.35, b += hl * 0.35;
            p.Set(x, y, r, g, b, edge * (0.78 + 0.15 * depth));
        }
    return p;
}

std::vector<Blob> SplashShape(int lobes, int drips, int drops, double body, double spread) {
    std::vector<Blob> b{{0.5, 0.46, body}};
    for (int i = 0; i < lobes; ++i) {
        double a = 2 * PI * (i + Rand() * 0.6) / lobes, d = body * (1.0 + Rand() * 0.5);
        b.push_back({0.5 + std::cos(a) * d, 0.46 + std::sin(a) * d, body * (0.35 + Rand() * 0.3)});
    }
    for (int i = 0; i < drips; ++i) {  // runs downwards
        double x = 0.5 + (Rand() - 0.5) * body * 2.2, len = 0.12 + Rand() * spread;
        for (double t = 0; t <= len; t += 0.02) b.push_back({x, 0.46 + body * 0.6 + t, 0.022 * (1.0 - t / (len * 1.6))});
        b.push_back({x, 0.46 + body * 0.6 + len, 0.034});
    }
    for (int i = 0; i < drops; ++i) {
        double a = Rand() * 2 * PI, d = body * 1.6 + Rand() * spread;
        b.push_back({0.5 + std::cos(a) * d, 0.46 + std::sin(a) * d * 0.9, 0.012 + Rand() * 0.025});
    }
    for (Blob& x : b) {
        x.x = std::clamp(x.x, 0.06, 0.94);
        x.y = std::clamp(x.y, 0.06, 0.94);
    }
    return b;
}

// White particle textures; the particle's colour tints them.
Picture SoftSpot(int n) {
    Picture p(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            double dx = (x + 0.5) / n * 2 - 1, dy = (y + 0.5) / n * 2 - 1;
            double d = std::sqrt(dx * dx + dy * dy);
            double a = std::pow(std::max(0.0, 1.0 - d), 2.0);
            p.Set(x, y, 1, 1, 1, a);
        }
    return p;
}

Picture Spark(int n) {
    Picture p(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            double dx = (x + 0.5) / n * 2 - 1, dy = (y + 0.5) / n * 2 - 1;
            double d = std::sqrt(dx * dx + dy * dy);
            double core = std::pow(std::max(0.0, 1.0 - d * 2.5), 1.5);
            double rays = std::max(std::max(0.0, 1.0 - std::fabs(dx) * 14) * std::max(0.0, 1.0 - std::fabs(dy)),
                                   std::max(0.0, 1.0 - std::fabs(dy) * 14) * std::max(0.0, 1.0 - std::fabs(dx)));
            double glow = std::pow(std::max(0.0, 1.0 - d), 3.0) * 0.5;
            p.Set(x, y, 1, 1, 1, std::min(1.0, core + rays + glow));
        }
    return p;
}

Picture Smoke(int n) {
    Picture p(n, n);
    std::vector<Blob> puffs;
    for (int i = 0; i < 9; ++i) {
        double a = Rand() * 2 * PI, d = Rand() * 0.22;
        puffs.push_back({0.5 + std::cos(a) * d, 0.5 + std::sin(a) * d, 0.14 + Rand() * 0.1});
    }
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            double u = (x + 0.5) / n, v = (y + 0.5) / n, a = 0.0;
            for (const Blob& b : puffs) {
                double d = std::sqrt((u - b.x) * (u - b.x) + (v - b.y) * (v - b.y));
                a += std::pow(std::max(0.0, 1.0 - d / b.r), 2.0) * 0.45;
            }
            double ring = std::sqrt((u - 0.5) * (u - 0.5) + (v - 0.5) * (v - 0.5));
            a *= 1.0 - Smooth(0.35, 0.5, ring);
            double shade = 0.85 + 0.15 * (1.0 - v);
            p.Set(x, y, shade, shade, shade, std::min(1.0, a));
        }
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fxpictures <assets/Resources folder>\n");
        return 2;
    }
    namespace fs = std::filesystem;
    fs::path root = argv[1];
    fs::create_directories(root / "Texture");
    fs::create_directories(root / "Effect" / "Textures");
    struct Out {
        fs::path file;
        Picture pic;
    };
    std::vector<Out> outs;
    outs.push_back({root / "Texture" / "img_jet_1.png", Splash(256, SplashShape(6, 2, 7, 0.17, 0.15))});
    outs.push_back({root / "Texture" / "img_jet_2.png", Splash(256, SplashShape(5, 4, 5, 0.15, 0.22))});
    outs.push_back({root / "Texture" / "img_jet_3.png", Splash(256, SplashShape(8, 1, 10, 0.14, 0.18))});
    // The death splash: the biggest, with many drops.
    outs.push_back({root / "Texture" / "img_jet_4.png", Splash(256, SplashShape(9, 5, 16, 0.2, 0.2))});
    outs.push_back({root / "Effect" / "Textures" / "particle_soft.png", SoftSpot(64)});
    outs.push_back({root / "Effect" / "Textures" / "particle_spark.png", Spark(64)});
    outs.push_back({root / "Effect" / "Textures" / "particle_smoke.png", Smoke(64)});
    for (const Out& o : outs)
        if (!o.pic.Write(o.file)) {
            std::fprintf(stderr, "fxpictures: cannot write %s\n", o.file.string().c_str());
            return 1;
        }
    std::printf("fxpictures: %zu pictures under %s\n", outs.size(), root.string().c_str());
    return 0;
}
