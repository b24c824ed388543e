#pragma once
// One row of the ball table "Util/BallJson", and the table's root record.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct BallJsonData {
    int ID = 0;
    int MinHigh = 0;
    int MaxHigh = 0;
    int OppositeHigh = 0;
    int MinDis = 0;
    double MaxDis = 0.0;
    int DropEnergy = 0;
    double DropGold = 0.0;
    std::string Name;
    int AbilityDelay = 0;
};

struct BallDataList {
    std::vector<BallJsonData> ballDataList;

    // Reads the table text. A document that does not parse, or has no list, gives an empty
    // list and false; a row that is not an object, or a field of the wrong type, is logged and
    // skipped (the field keeps its default).
    static bool Parse(std::string_view text, BallDataList& out);
};
