#pragma once
// A row of the tank table. Waits for the tank's issue; only what the balls read so far.
struct TankJsonData {
    int SkillEnergy = 0;
};
