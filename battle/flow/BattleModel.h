#pragma once
// Stand-in: only the part of the battle model that the balls read, until the battle
// director's model lands. Replaced wholesale by it.
struct BattleModel {
    enum class GAME_STATE { HOME = 0, PLAYING = 1, PAUSE = 2, DEAD = 3, WIN = 4 };

    static inline float SCREEN_LEFT = -5.0f;
    static inline float SCREEN_RIGHT = 5.0f;
    static inline float SCREEN_BOTTON = 0.0f;
    static inline float SCREEN_TOP = 13.0f;
    static inline float GRAVITY = -0.0035f;
    static inline float BALL_SPEED_X = 0.03f;

    static BattleModel* Instance() {
        static BattleModel m;
        return &m;
    }

    GAME_STATE gameState = GAME_STATE::HOME;
    int killBalls = 0;
    int goldCount = 0;
    float Energy = 0.0f;
    bool MouseUping = false;
};
