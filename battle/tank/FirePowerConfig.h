#pragma once
// A row of the fire-power list. The configuration manager knows the list but never loads it,
// and nothing reads these rows: the tank table holds the fire power.
struct FirePowerConfig {
    int level = 0;
    int power = 0;
    int expend = 0;
};
