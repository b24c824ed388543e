#pragma once
#include <string>

// One row of the ball table "Util/BallJson".
struct BallJsonData {
    int ID = 0;
    int MinHigh = 0;  // spawn height range of a wave ball
    int MaxHigh = 0;
    int OppositeHigh = 0;
    int MinDis = 0;
    double MaxDis = 0.0;
    int DropEnergy = 0;
    double DropGold = 0.0;
    std::string Name;
    int AbilityDelay = 0;
};
