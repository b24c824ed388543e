/*
 * Holds one row as six numbered groups of five members each, with level before them and phaseCount
 * after. The VT_RECORD list below names the same 32 members in the order they are declared.
 */
#pragma once
// The ball phases of a stage: up to six groups of amount and hit-point ranges.
// One row of the list "config/ChapterPhaseConfig"; members in stream order.
#include <optional>
#include <string>

#include "framework/core/nrbf/NrbfRecord.h"

struct ChapterPhaseConfig {
    int level = 0;
    // An unset optional differs from an empty text, and the comparison below keeps the two apart.
    std::optional<std::string> phase_1;
    int minAmount_1 = 0;
    int maxAmount_1 = 0;
    float minBlood_1 = 0.0f;
    float maxBlood_1 = 0.0f;
    std::optional<std::string> phase_2;
    int minAmount_2 = 0;
    int maxAmount_2 = 0;
    float minBlood_2 = 0.0f;
    float maxBlood_2 = 0.0f;
    std::optional<std::string> phase_3;
    int minAmount_3 = 0;
    int maxAmount_3 = 0;
    float minBlood_3 = 0.0f;
    float maxBlood_3 = 0.0f;
    std::optional<std::string> phase_4;
    int minAmount_4 = 0;
    int maxAmount_4 = 0;
    float minBlood_4 = 0.0f;
    float maxBlood_4 = 0.0f;
    std::optional<std::string> phase_5;
    int minAmount_5 = 0;
    int maxAmount_5 = 0;
    float minBlood_5 = 0.0f;
    float maxBlood_5 = 0.0f;
    std::optional<std::string> phase_6;
    int minAmount_6 = 0;
    int maxAmount_6 = 0;
    float minBlood_6 = 0.0f;
    float maxBlood_6 = 0.0f;
    int phaseCount = 0;

    // Compares member by member, the floats exactly, so the smallest rounding difference makes two
    // rows unequal.
    bool operator==(const ChapterPhaseConfig&) const = default;
};
// A member added above has to be added here at the same place, or the two orders part.
VT_RECORD(ChapterPhaseConfig,
          (level, phase_1, minAmount_1, maxAmount_1, minBlood_1, maxBlood_1, phase_2, minAmount_2,
           maxAmount_2, minBlood_2, maxBlood_2, phase_3, minAmount_3, maxAmount_3, minBlood_3, maxBlood_3,
           phase_4, minAmount_4, maxAmount_4, minBlood_4, maxBlood_4, phase_5, minAmount_5, maxAmount_5,
           minBlood_5, maxBlood_5, phase_6, minAmount_6, maxAmount_6, minBlood_6, maxBlood_6, phaseCount))
