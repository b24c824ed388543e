#pragma once
#include <optional>
#include <string>

// The few static switches and paths the whole game reads.
struct GlobalConfig {
    static inline bool IsTest = false;
    // Network time text, set once at start-up: "" when the request failed. Empty (no value)
    // until then, so a reader can tell "not asked yet" from "no network".
    static inline std::optional<std::string> DateTimeStr;
    static inline int RenderOrder = 2000;
    static inline std::string FilePath = "";
    static inline int MaxLevel = 25;
    static inline bool IsAData = false;
};
