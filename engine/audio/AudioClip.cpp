/*
 * Reads the headers of WAV and Ogg Vorbis data to learn a clip's channels, rate and length,
 * without decoding a sample. A loader registered for both extensions reads the bytes and passes
 * them to Parse, which picks a parser by the leading bytes and keeps the data once the header is
 * accepted. Each clip also takes a number from a shared counter, and its destructor reports that
 * number to the audio system.
 */
#include "engine/audio/AudioClip.h"

#include <cstring>
#include <filesystem>
#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Resources.h"

namespace engine {

namespace {
// Starts at 1 and only counts up, so a later clip never takes the id of a destroyed one.
uint64_t g_nextClipId = 1;

// Assembles little-endian bytes whatever the host's byte order. Going through uint8_t keeps bytes
// above 127 from sign-extending into the higher bits. There is no bounds check, so callers must
// first ensure that at + 4 lies within the data.
uint32_t U32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t U16(const std::string& b, size_t at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }
uint64_t U64(const std::string& b, size_t at) { return uint64_t(U32(b, at)) | uint64_t(U32(b, at + 4)) << 32; }

// Walks the RIFF chunks from byte 12, skipping unknown ones, until the data chunk gives the
// length. On failure the clip may already hold some header values.
bool ParseWav(const std::string& b, AudioClip& c, std::string& err) {
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
        err = "not a RIFF/WAVE file";
        return false;
    }
    size_t at = 12;
    bool haveFmt = false;
    int bits = 0, blockAlign = 0;
    while (at + 8 <= b.size()) {
        std::string id = b.substr(at, 4);
        uint64_t size = U32(b, at + 4);
        size_t body = at + 8;
        if (id == "fmt ") {
            // The reads below reach byte 15 of the chunk body, so both the declared size and the
            // real data must cover 16 bytes.
            if (size < 16 || body + 16 > b.size()) {
                err = "the format chunk is cut short";
                return false;
            }
            uint16_t tag = U16(b, body);
            c.channels = U16(b, body + 2);
            c.frequency = int(U32(b, body + 4));
            blockAlign = U16(b, body + 12);
            bits = U16(b, body + 14);
            if (tag != 1 && tag != 3 && tag != 0xFFFE) {
                err = "unsupported sample format " + std::to_string(tag);
                return false;
            }
            // A zero blockAlign has to be refused here because the data chunk divides by it.
            if (c.channels < 1 || c.channels > 8 || c.frequency < 1000 || c.frequency > 384000 || bits == 0 ||
                blockAlign == 0) {
                err = "the format chunk has impossible values";
                return false;
            }
            haveFmt = true;
        } else if (id == "data") {
            if (!haveFmt) {
                err = "the data chunk comes before the format chunk";
                return false;
            }
            uint64_t avail = b.size() - body;
            // Writers that stream leave the size open; the data then runs to the end.
            if (size > avail) size = avail;
            // One block holds a sample for every channel, so this counts per channel: 176400 bytes
            // at blockAlign 4 give 44100, one second at 44100 Hz. A partial last block is dropped.
            c.samples = int64_t(size / uint64_t(blockAlign));
            return true;
        }
        // Chunks are padded to even length: a 5-byte body moves on by 6. Without the extra byte
        // the next id would be read one off.
        at = body + size_t(size) + (size & 1);
        if (at < body) break;  // overflow
    }
    err = haveFmt ? "no data chunk" : "no format chunk";
    return false;
}

bool ParseOgg(const std::string& b, AudioClip& c, std::string& err) {
    if (b.size() < 28 || b.compare(0, 4, "OggS") != 0) {
        err = "not an Ogg file";
        return false;
    }
    size_t segs = uint8_t(b[26]);
    // The segment table follows the 27 fixed header bytes. With one segment the packet starts at
    // 28, its channel count is at 39 and its rate at 40 to 43.
    size_t packet = 27 + segs;
    if (packet + 16 > b.size() || b.compare(packet, 7, "\x01vorbis") != 0) {
        err = "the first Ogg page holds no Vorbis identification";
        return false;
    }
    c.channels = uint8_t(b[packet + 11]);
    c.frequency = int(U32(b, packet + 12));
    if (c.channels < 1 || c.channels > 8 || c.frequency < 1000 || c.frequency > 384000) {
        err = "the Vorbis identification has impossible values";
        return false;
    }
    // The last page's granule position is the length in samples.
    size_t last = b.rfind("OggS");
    // The granule position occupies bytes 6 to 13 of the page, hence the 14.
    if (last == std::string::npos || last + 14 > b.size()) {
        err = "no last Ogg page";
        return false;
    }
    uint64_t granule = U64(b, last + 6);
    // All bits set means that no packet ends on this page, so the length is unknown and becomes 0
    // instead of a huge number.
    if (granule == ~uint64_t(0)) granule = 0;
    c.samples = int64_t(granule & 0x7FFFFFFFFFFFFFFFull);
    return true;
}

// The constructor of the static instance below registers the loader during static initialisation,
// before any clip is requested through it.
struct ClipLoader {
    ClipLoader() {
        Resources::RegisterLoader(typeid(AudioClip), {".wav", ".ogg"},
                                  [](const std::string& full, const std::string& res) -> std::shared_ptr<void> {
                                      std::string bytes;
                                      if (!Resources::ReadFile(full, bytes)) return nullptr;
                                      auto clip = std::make_shared<AudioClip>();
                                      std::string err;
                                      if (!AudioClip::Parse(std::filesystem::path(res).filename().string(),
                                                            std::move(bytes), *clip, err)) {
                                          Debug::LogError(full + ": cannot load the sound: " + err);
                                          return nullptr;
                                      }
                                      return clip;
                                  });
    }
} g_clipLoader;
}  // namespace

AudioClip::AudioClip() : id_(g_nextClipId++) {}
AudioClip::~AudioClip() { AudioSystem::ClipDestroyed(id_); }

// The content decides the format, not the extension. Bytes move into the clip only after the
// parser has finished reading them; on failure the clip keeps its name and format but gets no
// data.
bool AudioClip::Parse(const std::string& name, std::string bytes, AudioClip& out, std::string& error) {
    out.name = name;
    bool ok = bytes.size() >= 4 && bytes.compare(0, 4, "OggS") == 0 ? (out.format = Format::Ogg, ParseOgg(bytes, out, error))
                                                                    : (out.format = Format::Wav, ParseWav(bytes, out, error));
    if (!ok) return false;
    out.bytes_ = std::move(bytes);
    return true;
}

}  // namespace engine
