#pragma once

// What a ball's death does.
enum class BallDieType : int {
    Null = 0,    // the kind's MyDie at every death
    Divide = 1,  // split into two balls one level down; MyDie only at level 1
    Shrink = 2,  // drop one level and live on
};
