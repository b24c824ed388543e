#pragma once
#include <string>

// The few static switches and paths the whole game reads.
struct GlobalConfig {
    static inline bool IsTest = false;
    static inline std::string DateTimeStr;  // network time text; "" when the request failed
    static inline bool DateTimeSet = false;  // DateTimeStr starts out null
    static inline int RenderOrder = 2000;
    static inline std::string FilePath = "";
    static inline int MaxLevel = 25;
    static inline bool IsAData = false;
};
