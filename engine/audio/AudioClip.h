#pragma once
// A sound as loaded from a WAV or OGG file: the file's bytes (decoded by the sound device when
// first played) and what its header says about length and format. Headless runs never decode.
#include <cstdint>
#include <string>

namespace engine {

class AudioClip {
public:
    enum class Format { Wav, Ogg };

    AudioClip();
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    std::string name;
    Format format = Format::Wav;
    int channels = 0;
    int frequency = 0;
    int64_t samples = 0;  // per channel
    float length() const { return frequency > 0 ? float(double(samples) / double(frequency)) : 0.0f; }
    const std::string& bytes() const { return bytes_; }
    uint64_t id() const { return id_; }

    // Reads the header of WAV or OGG data; false with a reason for anything else or a broken
    // header (the clip is then unusable).
    static bool Parse(const std::string& name, std::string bytes, AudioClip& out, std::string& error);

private:
    std::string bytes_;
    uint64_t id_;
};

}  // namespace engine
