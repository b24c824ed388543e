#pragma once
#include <memory>

#include "framework/core/PlayerModel.h"

// The battle's state and the player record. So far only the record: InitPlayerInfo reads the
// save or makes a new record; the battle state comes with the battle director.
class BattleModel {
public:
    // Battle states; balls stop their frame work only in PAUSE.
    enum class GAME_STATE { HOME = 0, PLAYING = 1, PAUSE = 2, DEAD = 3, WIN = 4 };

    // The playfield, in world units; the director replaces the bounds at its creation.
    static inline float SCREEN_LEFT = -5.0f;
    static inline float SCREEN_RIGHT = 5.0f;
    static inline float SCREEN_BOTTON = 0.0f;
    static inline float SCREEN_TOP = 13.0f;
    static inline float GRAVITY = -0.0035f;     // units per frame squared
    static inline float BALL_SPEED_X = 0.03f;  // units per frame

    static BattleModel* Instance();
    void InitPlayerInfo();

    GAME_STATE gameState = GAME_STATE::HOME;
    int killBalls = 0;    // ball deaths this stage, splits included
    int goldCount = 0;    // battle gold this stage
    float Energy = 0.0f;  // +1 per bullet hit on a ball
    bool MouseUping = false;  // no finger on the field: slow motion

    // The player record, from InitPlayerInfo to quit; the saves write this one.
    std::shared_ptr<PlayerModel> playerModel;
};
