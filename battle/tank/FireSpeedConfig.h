#pragma once
// A row of the fire-speed list. The configuration manager knows the list but never loads it,
// and nothing reads these rows: the tank table holds the fire speed.
struct FireSpeedConfig {
    int level = 0;
    int speed = 0;
    int expend = 0;
};
