// Synthesises the game's sounds: the 31 effects of the sound table and the music track, as
// 16-bit mono WAV files at 16000 Hz. Deterministic (its own noise generator), so running it
// again gives the same bytes.
//
//   soundgen <output folder>      writes <folder>/<name>.wav and <folder>/Music/bgm.wav
//
// Built and run by the build (tools/CMakeLists.txt, target vt_sounds); the files are committed.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// Builds each sound as an array of doubles and saves it as a WAV file. Tone and Hiss make the raw
// waves, while Mix, Seq, Place and Tremolo join or shape them. Levels may pass 1.0 on the way,
// because Normalise sets the final peak before WriteWav turns samples into 16 bits. main works
// through the effects table from top to bottom and then renders Music. Hiss draws on one shared
// noise state, so adding or moving a sound that uses it changes the noise in later sounds, the
// music's hats included.
constexpr int RATE = 16000;
constexpr double PI = 3.14159265358979323846;

using Buf = std::vector<double>;

// Must start nonzero: the shifts and xors in Noise would keep a zero state at zero for good.
uint32_t g_noise = 0x1234567u;
// One xorshift step per call. The state runs from 1 to 2^32 - 1, so the result stays strictly
// between -1 and 1; a state of 2147483648 gives 0.
double Noise() {
    g_noise ^= g_noise << 13;
    g_noise ^= g_noise >> 17;
    g_noise ^= g_noise << 5;
    return double(g_noise) / 2147483648.0 - 1.0;
}

// The length is cut down to whole samples: 0.5 s gives 8000.
Buf Silence(double seconds) { return Buf(size_t(seconds * RATE), 0.0); }

// A tone whose frequency glides from f0 to f1; wave 0 sine, 1 square, 2 triangle, 3 saw.
Buf Tone(double seconds, double f0, double f1, int wave, double attack, double decayPow) {
    Buf b = Silence(seconds);
    double phase = 0.0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = double(i) / double(b.size());
        // The glide is geometric, so equal times cover equal musical intervals: from 400 to 800 Hz
        // the halfway point is about 566, not 600. Both frequencies must be above zero.
        double f = f0 * std::pow(f1 / f0, t);
        // Adding up the phase sample by sample keeps the wave continuous while the frequency
        // moves; computing it as f times the time would bend the pitch of a glide.
        phase += f / RATE;
        double p = phase - std::floor(phase), v = 0.0;
        switch (wave) {
            case 0: v = std::sin(2 * PI * p); break;
            case 1: v = p < 0.5 ? 0.6 : -0.6; break;
            case 2: v = 4.0 * std::fabs(p - 0.5) - 1.0; break;
            default: v = 2.0 * p - 1.0; break;
        }
        // A linear rise times a falling power curve. An attack of 0.002 s rises over 33 samples,
        // and the + 1.0 keeps the divisor above zero when the attack is 0. A larger decayPow dies
        // away sooner.
        double env = std::min(1.0, double(i) / (attack * RATE + 1.0)) * std::pow(1.0 - t, decayPow);
        b[i] = v * env;
    }
    return b;
}

// Noise through a one-pole low-pass whose cut-off glides from c0 to c1 (0..1 of the band).
Buf Hiss(double seconds, double c0, double c1, double decayPow) {
    Buf b = Silence(seconds);
    double y = 0.0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = double(i) / double(b.size());
        double c = c0 + (c1 - c0) * t;
        // y moves the fraction c of the way to each new noise value, so a small c gives a dull
        // rumble and a c near 1 almost plain noise.
        y += c * (Noise() - y);
        // Low-passing takes away level, so the last factor gives some back: 2.9 times at c = 0.05
        // but only 1.2 times at c = 0.9.
        b[i] = y * std::pow(1.0 - t, decayPow) * (1.0 + (1.0 - c) * 2.0);
    }
    return b;
}

// Adds the parts from a common start, each with its gain. The result is as long as the longest
// part, and shorter ones simply end early.
Buf Mix(std::initializer_list<std::pair<Buf, double>> parts) {
    size_t n = 0;
    for (auto& [b, g] : parts) n = std::max(n, b.size());
    Buf out(n, 0.0);
    for (auto& [b, g] : parts)
        for (size_t i = 0; i < b.size(); ++i) out[i] += b[i] * g;
    return out;
}

Buf Seq(std::initializer_list<Buf> parts) {
    Buf out;
    for (auto& b : parts) out.insert(out.end(), b.begin(), b.end());
    return out;
}

// Offsets each part: {buffer, start seconds, gain}.
struct At {
    Buf b;
    double start, gain;
};
// Sizes the result to the latest end of any part, so the writes below stay inside it. A 0.18 s
// chime at 0 and a 0.35 s chime at 0.09 give about 0.44 s. Overlaps add up; starts must not be
// negative.
Buf Place(std::initializer_list<At> parts) {
    size_t n = 0;
    for (auto& p : parts) n = std::max(n, size_t(p.start * RATE) + p.b.size());
    Buf out(n, 0.0);
    for (auto& p : parts) {
        size_t s = size_t(p.start * RATE);
        for (size_t i = 0; i < p.b.size(); ++i) out[s + i] += p.b[i] * p.gain;
    }
    return out;
}

// The gain swings between 1 - depth and 1, so depth 0.8 moves between 0.2 and 1. It starts at the
// middle of that swing, since the sine is 0 at sample 0.
Buf Tremolo(Buf b, double hz, double depth) {
    for (size_t i = 0; i < b.size(); ++i) b[i] *= 1.0 - depth * (0.5 + 0.5 * std::sin(2 * PI * hz * double(i) / RATE));
    return b;
}

// Equal temperament: 12 steps double the frequency, so 12 gives 880 Hz, -12 gives 220 and 3 about
// 523.
double Note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// A bell-like tone from a fundamental and two overtones. The higher ones have steeper decays, so
// the sound starts bright and ends pure.
Buf Chime(double f, double seconds) {
    return Mix({{Tone(seconds, f, f, 0, 0.002, 2.5), 0.7}, {Tone(seconds, f * 2, f * 2, 0, 0.002, 4.0), 0.25},
                {Tone(seconds, f * 3, f * 3, 2, 0.002, 6.0), 0.1}});
}

// Noise that grows duller over a sine falling two octaves: low = 55 slides from 110 to 27.5 Hz.
Buf Boom(double seconds, double low) {
    return Mix({{Hiss(seconds, 0.5, 0.03, 2.0), 0.8}, {Tone(seconds, low * 2, low * 0.5, 0, 0.003, 2.0), 0.9}});
}

void Normalise(Buf& b, double peak) {
    double m = 0.0;
    for (double v : b) m = std::max(m, std::fabs(v));
    // A silent or empty buffer has no peak to scale by, so it is left as it is instead of being
    // divided by zero.
    if (m <= 0.0) return;
    for (double& v : b) v *= peak / m;
    // Short fades at both ends so nothing clicks.
    size_t f = std::min<size_t>(b.size() / 4, RATE / 500);
    // The fade is at most 32 samples (2 ms), and the quarter-length limit stops the two ends from
    // meeting in a tiny buffer. It follows the scaling, so a peak inside a fade ends up below the
    // requested level.
    for (size_t i = 0; i < f; ++i) {
        double g = double(i) / double(f);
        b[i] *= g;
        b[b.size() - 1 - i] *= g;
    }
}

bool WriteWavTo(const std::filesystem::path& file, const Buf& b) {
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    uint32_t data = uint32_t(b.size() * 2);
    f.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk, 8 for
    // the data header, then the samples.
    u32(36 + data);
    f.write("WAVEfmt ", 8);
    // Format chunk: 16 bytes long, PCM, one channel, the sample rate, bytes per second, 2 bytes
    // per frame, 16 bits per sample. A change to stereo or another depth must also change the data
    // size above.
    u32(16);
    u16(1);
    u16(1);
    u32(RATE);
    u32(RATE * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(data);
    for (double v : b) {
        // Clamping first keeps the value within -32767..32767, so the cast to 16 bits cannot wrap.
        int s = int(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
        u16(uint16_t(int16_t(s)));
    }
    // Closing flushes the buffered bytes, so a late write error still shows in the result.
    f.close();
    return bool(f);
}

// Written beside its place and renamed over it, so a reader never sees half a file.
bool WriteWav(const std::filesystem::path& file, const Buf& b) {
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    // A failed write returns before the rename and leaves any earlier file at the target
    // untouched.
    if (!WriteWavTo(tmp, b)) return false;
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    return !ec;
}

// The background loop: 8 bars at 150 beats a minute, bass, arpeggio and a lead on top.
Buf Music() {
    const double beat = 60.0 / 150.0;
    const int bars = 8;
    // 32 beats of 0.4 s make 12.8 s, or 204800 samples.
    Buf out = Silence(bars * 4 * beat);
    // Mixes a note into the track and drops whatever would run past the end, so the loop length
    // stays fixed.
    auto add = [&](const Buf& b, double start, double gain) {
        size_t s = size_t(start * RATE);
        for (size_t i = 0; i < b.size() && s + i < out.size(); ++i) out[s + i] += b[i] * gain;
    };
    // Chords (semitones from A4): Am F C G, twice.
    const int roots[4] = {-12, -16, -9, -14};
    const int thirds[4] = {3, 4, 4, 4};
    const int lead[32] = {12, 15, 19, 15, 12, 10, 7, 10, 8, 12, 15, 12, 8, 7, 5, 7,
                          7, 10, 15, 19, 17, 15, 12, 10, 10, 14, 17, 14, 10, 12, 14, 15};
    for (int bar = 0; bar < bars; ++bar) {
        int chord = bar % 4;
        double t0 = bar * 4 * beat;
        int root = roots[chord];
        for (int q = 0; q < 8; ++q)  // bass on the eighths
            add(Tone(beat * 0.45, Note(root - 12), Note(root - 12), 2, 0.004, 1.2), t0 + q * beat * 0.5,
                q % 2 ? 0.28 : 0.38);
        // Root, third, fifth and octave. In the F bar the root is -16, so the notes are -16, -12,
        // -9 and -4.
        const int arp[4] = {0, thirds[chord], 7, 12};
        for (int s = 0; s < 16; ++s)  // arpeggio on the sixteenths
            add(Tone(beat * 0.22, Note(root + arp[s % 4]), Note(root + arp[s % 4]), 1, 0.002, 2.0),
                t0 + s * beat * 0.25, 0.07);
        for (int h = 0; h < 4; ++h) {  // lead on the beats
            // One lead note per beat: 8 bars of 4 use the 32 entries exactly once.
            int n = lead[(bar * 4 + h) % 32];
            add(Tone(beat * 0.9, Note(n), Note(n), 2, 0.01, 1.0), t0 + h * beat, 0.2);
        }
        for (int k = 0; k < 4; ++k) {  // kick and hat
            add(Tone(0.12, 140, 45, 0, 0.001, 2.0), t0 + k * beat, 0.5);
            add(Hiss(0.04, 0.9, 0.9, 3.0), t0 + k * beat + beat * 0.5, 0.08);
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen <output folder>\n");
        return 2;
    }
    namespace fs = std::filesystem;
    fs::path dir = argv[1];
    fs::create_directories(dir / "Music");

    // The table stores functions, so nothing is rendered until the loop below calls make. The name
    // becomes the file name, and peak sets the loudness relative to the other sounds.
    struct Sound {
        const char* name;
        std::function<Buf()> make;
        double peak;
    };
    const Sound sounds[] = {
        {"btnAudio", [] { return Mix({{Tone(0.06, 1400, 900, 0, 0.001, 2.0), 1.0}, {Hiss(0.02, 0.8, 0.8, 2), 0.2}}); }, 0.6},
        {"linquAudio", [] { return Place({{Chime(Note(14), 0.18), 0.0, 1.0}, {Chime(Note(19), 0.35), 0.09, 1.0}}); }, 0.7},
        {"timeAudio", [] { return Tone(0.05, 2000, 1800, 0, 0.001, 4.0); }, 0.5},
        {"dialogAudio", [] { return Tone(0.15, 400, 800, 0, 0.005, 1.5); }, 0.6},
        {"bossAudio", [] {
             Buf a = Tone(0.3, 220, 220, 1, 0.01, 0.3), b = Tone(0.3, 165, 165, 1, 0.01, 0.3);
             return Seq({a, b, a, b});
         }, 0.6},
        {"choujiangAudio", [] {
             return Place({{Chime(Note(3), 0.2), 0.0, 1}, {Chime(Note(7), 0.2), 0.1, 1}, {Chime(Note(10), 0.2), 0.2, 1},
                           {Chime(Note(15), 0.4), 0.3, 1}});
         }, 0.7},
        {"hechengAudio", [] {
             return Place({{Hiss(0.25, 0.05, 0.6, 0.5), 0.0, 0.6}, {Chime(Note(15), 0.3), 0.18, 1.0},
                           {Chime(Note(22), 0.3), 0.22, 0.6}});
         }, 0.7},
        {"huishouAudio", [] { return Mix({{Tone(0.35, 900, 300, 0, 0.003, 1.0), 0.8}, {Hiss(0.35, 0.4, 0.1, 1.0), 0.3}}); }, 0.6},
        {"suilieAudio", [] { return Mix({{Boom(0.9, 70), 1.0}, {Hiss(0.5, 0.9, 0.3, 2.0), 0.5}}); }, 0.9},
        {"bossDeadAudio", [] {
             return Place({{Boom(1.0, 60), 0.0, 1.0}, {Boom(0.8, 80), 0.35, 0.8}, {Tone(1.4, 600, 80, 1, 0.01, 1.0), 0.1, 0.3}});
         }, 0.9},
        {"jiantaAudio", [] { return Mix({{Tone(0.35, 90, 40, 0, 0.002, 2.0), 1.0}, {Hiss(0.2, 0.2, 0.05, 2.0), 0.5}}); }, 0.9},
        {"zhadanAudio", [] { return Boom(0.7, 55); }, 0.9},
        {"feixingAudio", [] { return Tremolo(Tone(0.8, 1800, 600, 0, 0.05, 0.3), 18, 0.3); }, 0.5},
        {"suiliAudio", [] {
             return Place({{Hiss(0.06, 0.9, 0.5, 2), 0.0, 1}, {Hiss(0.05, 0.8, 0.5, 2), 0.08, 0.8},
                           {Hiss(0.07, 0.9, 0.4, 2), 0.15, 0.7}, {Hiss(0.05, 0.7, 0.4, 2), 0.24, 0.5}});
         }, 0.6},
        {"dianliuAudio", [] { return Tremolo(Mix({{Tone(0.4, 110, 120, 3, 0.003, 0.6), 0.7}, {Hiss(0.4, 0.9, 0.9, 0.6), 0.3}}), 30, 0.8); }, 0.5},
        {"lashiAudio", [] { return Hiss(0.35, 0.05, 0.5, 1.0); }, 0.6},
        {"tankeAudio", [] { return Tremolo(Mix({{Tone(0.5, 55, 60, 3, 0.02, 0.5), 0.8}, {Hiss(0.5, 0.1, 0.1, 0.5), 0.4}}), 12, 0.5); }, 0.6},
        {"baozhaAudio", [] { return Boom(0.6, 65); }, 0.9},
        {"daojuAudio", [] { return Place({{Chime(Note(19), 0.15), 0.0, 1}, {Chime(Note(26), 0.25), 0.07, 1}}); }, 0.6},
        {"qiuluodiAudio", [] { return Mix({{Tone(0.4, 110, 35, 0, 0.001, 1.5), 1.0}, {Hiss(0.25, 0.3, 0.05, 2.0), 0.6}}); }, 0.95},
        {"shootAudio", [] { return Tone(0.07, 950, 480, 1, 0.001, 1.5); }, 0.25},
        {"winAudio", [] {
             // Three rising notes, then the top one together with the two below it as a closing
             // chord.
             return Place({{Chime(Note(3), 0.3), 0.0, 1}, {Chime(Note(7), 0.3), 0.15, 1}, {Chime(Note(10), 0.3), 0.3, 1},
                           {Chime(Note(15), 0.8), 0.45, 1}, {Chime(Note(10), 0.8), 0.45, 0.6}, {Chime(Note(7), 0.8), 0.45, 0.5}});
         }, 0.8},
        {"loseAudio", [] {
             return Place({{Tone(0.3, Note(-2), Note(-2), 2, 0.01, 0.8), 0.0, 1}, {Tone(0.3, Note(-3), Note(-3), 2, 0.01, 0.8), 0.3, 1},
                           {Tone(0.3, Note(-4), Note(-4), 2, 0.01, 0.8), 0.6, 1}, {Tone(0.6, Note(-5), Note(-7), 2, 0.01, 1.0), 0.9, 1}});
         }, 0.7},
        {"explosionAudio", [] { return Mix({{Hiss(0.25, 0.7, 0.08, 2.5), 0.9}, {Tone(0.2, 260, 90, 0, 0.001, 2.0), 0.8}}); }, 0.7},
        {"pickAudio", [] { return Seq({Tone(0.05, 1568, 1568, 1, 0.001, 1.0), Tone(0.08, 2093, 2093, 1, 0.001, 1.5)}); }, 0.35},
        {"mucusAudio", [] {
             Buf b = Tone(0.3, 260, 140, 0, 0.005, 1.0);
             // A 25 Hz wobble of the gain between 0.2 and 1.
             for (size_t i = 0; i < b.size(); ++i) b[i] *= 0.6 + 0.4 * std::sin(2 * PI * 25 * double(i) / RATE);
             return Mix({{b, 1.0}, {Hiss(0.3, 0.15, 0.05, 1.5), 0.4}});
         }, 0.7},
        {"frozenAudio", [] {
             return Tremolo(Mix({{Tone(0.6, 2000, 2400, 0, 0.01, 1.5), 0.5}, {Tone(0.6, 2990, 3300, 0, 0.01, 2.0), 0.4},
                                 {Hiss(0.6, 0.95, 0.95, 2.0), 0.15}}), 14, 0.6);
         }, 0.5},
        {"repulsionAudio", [] {
             Buf b = Silence(0.4);
             double phase = 0;
             for (size_t i = 0; i < b.size(); ++i) {
                 double t = double(i) / double(b.size());
                 // Tone can only glide one way, so this pitch is built by hand: it starts at 300
                 // Hz, reaches 600 halfway and returns to 300, with a faster ripple strongest
                 // around the middle.
                 phase += (300 + 300 * std::sin(PI * t) * (1 + 0.3 * std::sin(2 * PI * 12 * t))) / RATE;
                 b[i] = std::sin(2 * PI * phase) * (1 - t);
             }
             return b;
         }, 0.7},
        {"transferAudio", [] { return Tremolo(Tone(0.45, 300, 1500, 0, 0.01, 0.6), 20, 0.5); }, 0.6},
        {"changeAudio", [] {
             Buf a = Tone(0.05, 600, 600, 2, 0.002, 0.2), b = Tone(0.05, 900, 900, 2, 0.002, 0.2);
             return Seq({a, b, a, b, a, b, a, b});
         }, 0.5},
        {"treatmentAudio", [] {
             return Place({{Chime(Note(10), 0.3), 0.0, 0.8}, {Chime(Note(14), 0.3), 0.1, 0.8}, {Chime(Note(17), 0.4), 0.2, 0.8}});
         }, 0.6},
    };
    int written = 0;
    for (const Sound& s : sounds) {
        Buf b = s.make();
        Normalise(b, s.peak);
        // The first failure ends the run with code 1; files already written stay in place.
        if (!WriteWav(dir / (std::string(s.name) + ".wav"), b)) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", s.name);
            return 1;
        }
        ++written;
    }
    Buf m = Music();
    // Besides setting the level, this fades both ends to zero, so the loop's seam joins silence to
    // silence.
    Normalise(m, 0.6);
    if (!WriteWav(dir / "Music" / "bgm.wav", m)) {
        std::fprintf(stderr, "soundgen: cannot write the music\n");
        return 1;
    }
    std::printf("soundgen: %d sounds and the music in %s\n", written, dir.string().c_str());
    return 0;
}
