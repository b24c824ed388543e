#pragma once
// Stand-in for the sound manager until it lands: one-shots do nothing yet.
#include <string>

class AudioMgr {
public:
    static AudioMgr* Instance() {
        static AudioMgr m;
        return &m;
    }
    void PlayOneShot(const std::string& /*name*/) {}
};
