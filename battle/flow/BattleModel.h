#pragma once
// The one holder of the battle's state: the state machine, the current stage and its
// counters, the finger-lifted flag, the cameras, the playfield constants and the player record.
#include <array>
#include <deque>
#include <memory>
#include <vector>

#include "battle/flow/Playfield.h"
#include "engine/core/Camera.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "framework/core/PlayerModel.h"

struct ChapterConfig;
struct BossConfig;

// Spawn mode of the chapter plan; the members keep the names the configuration rows use.
enum class CreateBallMode { 下落 = 0, 侧落 = 1, None = -1 };

struct BallPhase {
    int ballCount = 0;
    float ballMinBlood = 0.0f;
    float ballMaxBlood = 0.0f;
};

class BattleModel {
public:
    enum class GAME_STATE { HOME = 0, PLAYING = 1, PAUSE = 2, DEAD = 3, WIN = 4 };

    // The playfield. The director replaces the side bounds and the top by the camera's view.
    static inline float SCREEN_LEFT = -5.0f;
    static inline float SCREEN_RIGHT = 5.0f;
    static inline float SCREEN_BOTTON = 0.0f;
    static inline float SCREEN_TOP = 13.0f;
    static inline float BULLET_SPEED = 0.3f;    // units per frame
    static inline float GRAVITY = PLAYFIELD_GRAVITY;
    static inline float BALL_SPEED_X = 0.03f;   // units per frame
    static inline float EPSILON = 0.000001f;

    // Shares of the stage progress: balls, and in boss stages the boss's damage. The HUD fills
    // and draws them; the stage result shows their sum after a loss.
    static inline float ballRate = 0.0f;
    static inline float bossRate = 0.0f;

    static BattleModel* Instance();

    // Deaths one ball of level 1..4 produces with all its splits (2^level - 1).
    std::array<int, 4> COUNT_ARRAY{1, 3, 7, 15};
    // Read here; changed only by the director (BattleControl::SetGameState).
    const GAME_STATE& gameState = gameState_;
    int maxBlood = 100;
    int minBlood = 80;
    int ballLevelMin = 1;
    int ballLevelMax = 4;
    CreateBallMode createBallMode = CreateBallMode::下落;
    int chapter = 0;
    int ballCount = 0;
    int ballIndex = 0;
    int totalBallChance = 0;
    int firePower = 0;
    float damage = 0.0f;
    std::shared_ptr<PlayerModel> playerModel;  // from InitPlayerInfo to quit; the saves write this one
    const ChapterConfig* chapterConfig = nullptr;  // rows of ConfigMgr's lists, never freed
    const BossConfig* bossConfig = nullptr;
    int colorMax = 0;
    int totalGoldChance = 0;
    std::vector<int> ballLevels;
    int totalBalls = 0;
    int killBalls = 0;  // ball deaths of this stage, splits included
    int battleItemBase = 0;
    int nextBattleItem = 0;
    int currentNum = 0;
    float ballSpeed = 0.0f;
    engine::Vector3 ObjConvergePoint{0.0f};
    engine::Ref<engine::Camera> MainCamera;
    BallPhase ballPhase;
    std::deque<BallPhase> ballPhases;
    int goldCount = 0;  // gold gathered in the current battle
    std::vector<int> offlineData;
    engine::Ref<engine::Camera> UICamera;
    int dropDownCount = 2;
    float TotalScore = 0.0f;
    float Energy = 0.0f;
    float MaxEnergy = 0.0f;
    bool MouseUping = false;  // no finger held on the field: slow motion
    int ResurrectTimes = 0;

    PlayerModel* GetPlayerModel() const { return playerModel.get(); }

    int Chapter() const { return chapter; }
    // Starts a stage's bookkeeping: resets the per-stage counters and plans the chapter.
    void SetChapter(int value);

    // Start-up: sums the chances of the lists, loads or makes the player record, then sets
    // the current stage to the one after the highest won.
    void InitPlayerInfo();
    // After a win: the player's highest won stage becomes the current one when higher.
    void SetPlayerModelChapter();

    GAME_STATE GameState() const { return gameState_; }
    float Damage() const { return damage; }
    void SetDamage(float d) { damage = d; }
    int TotalBalls() const { return totalBalls; }
    int ColorMax() const { return colorMax; }
    const BossConfig* GetBossConfig() const { return bossConfig; }
    const ChapterConfig* GetChapterConfig() const { return chapterConfig; }
    bool IsBossChapter() const { return bossConfig != nullptr; }
    int GoldAddition() const;
    void SetGoldAddition(int v);
    int OfflineGold() const;
    void SetOfflineGold(int v);

    // Tests start from a fresh model.
    static void ResetForTests();

private:
    void ResetPlan();
    BattleModel();
    ~BattleModel();
    friend struct std::default_delete<BattleModel>;

private:
    friend class BattleControl;
    GAME_STATE gameState_ = GAME_STATE::HOME;
};
