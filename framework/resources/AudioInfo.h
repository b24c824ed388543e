#pragma once
// A row of the sound table "Util/AudioTypeJson" and the table itself.
#include <string>
#include <vector>

struct AudioInfo {
    std::string audioType;  // a sound name (AudioType)
    std::string path;       // resource path of its clip
};

struct AudioInfoList {
    std::vector<AudioInfo> audioInfoList;
    // False (logged) for text that is not a sound table.
    static bool FromJson(const std::string& text, AudioInfoList& out);
};
