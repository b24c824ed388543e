#pragma once
// The whole persistent state of the player, saved as one stream in the file "player".
// Members are listed in stream order. A record read from a file starts from zeros and nulls,
// not from the values below; Repair() makes up for what matters.
#include <optional>
#include <string>
#include <vector>

#include "framework/core/List.h"
#include "framework/core/MapPassState.h"
#include "framework/core/TaskState.h"
#include "framework/core/nrbf/NrbfRecord.h"

// Members 1 to 30. The member table macro takes at most 52 names, so the record is
// described in two parts; the stream carries them as one class with 59 members.
struct PlayerModelHead {
    int gold = 0;
    int diamond = 0;
    int fireSpeed = 0;  // battle energy scale
    int firePower = 0;
    std::optional<std::string> isChainLightning;
    float chainLightningCD = 0.0f;
    float chainLightningPower = 0.0f;
    int chapter = 0;  // highest stage won; 100 = none yet
    int goldAddition = 0;
    int offlineGold = 0;
    int musicOpen = 0;  // 0 on, anything else off
    int soundOpen = 0;
    int shakeOpen = 0;
    std::optional<std::string> offlineTime;  // "year-dayOfYear-minuteOfDay" of the last save
    std::optional<std::string> userId;
    std::vector<int> groupLevel = std::vector<int>(12, 0);  // board slots: 0 empty, -1 gift box, n tank level
    int level = 0;
    int addCarCount = 0;
    int bestScore = 0;
    List<int> carLevelCount;
    bool isCommonGuide = false;
    std::optional<std::string> day;
    bool iSEva = false;
    std::optional<std::string> loginDay;
    int overChapter = 0;
    bool isTorromLogin = false;
    bool isFirstGame = false;
    int overLevel = 0;
    bool isFirstMeetBoss = true;
    int fireSpeedLevel = 1;

    bool operator==(const PlayerModelHead&) const = default;
};
VT_RECORD_PART(PlayerModelHead,
               (gold, diamond, fireSpeed, firePower, isChainLightning, chainLightningCD, chainLightningPower,
                chapter, goldAddition, offlineGold, musicOpen, soundOpen, shakeOpen, offlineTime, userId,
                groupLevel, level, addCarCount, bestScore, carLevelCount, isCommonGuide, day, iSEva, loginDay,
                overChapter, isTorromLogin, isFirstGame, overLevel, isFirstMeetBoss, fireSpeedLevel))

struct PlayerModel : PlayerModelHead {
    static constexpr size_t kBoardSlots = 12;
    static constexpr size_t kTanks = 5;
    static constexpr size_t kTaskSlots = 3;
    static constexpr size_t kMaps = 5;
    static constexpr int kDefaultTankId = 101;

    int firePowerLevel = 1;
    int abilityLevel = 1;
    int abilityPowerLevel = 1;
    int skillPowerLevel = 1;
    int Id = kDefaultTankId;  // selected tank
    std::optional<std::string> shopADSTime = std::string();
    int shopADSNumber = 5;
    std::optional<std::string> freeGoldTime = std::string();
    std::vector<int> tankFragment = std::vector<int>(kTanks, 0);
    std::optional<std::string> upADSTime = std::string();
    int upADSNumber = 10;
    std::vector<std::optional<TaskState>> tankDatas = std::vector<std::optional<TaskState>>(kTaskSlots);
    std::vector<std::optional<MapPassState>> mapPassStates = std::vector<std::optional<MapPassState>>(kMaps);
    std::optional<std::string> reviveADSTime = std::string();
    int reviveADSNumber = 10;
    std::optional<std::string> onlineGoldTime = std::string();
    int onlineGoldNumber = 20;
    std::optional<std::string> adsJumpTime = std::string();
    int adsJumpNumber = 10;
    bool First_loading = false;
    bool First_enterGuide = false;
    bool First_overGuide = false;
    bool First_overChapter = false;
    int OverChapterCount = 0;
    bool First_enterMain = false;
    bool First_enterUp = false;
    bool First_enterHard = false;
    bool First_enterRipid = false;
    bool isLoginToday = false;

    bool operator==(const PlayerModel&) const = default;

    // The record of a first start: constructor values, then the starting gold, energy scale,
    // chapter, multipliers, switches, tank and an empty board.
    static PlayerModel NewRecord();

    // After loading: a missing board becomes twelve empty slots, a missing purchase list an
    // empty one, tank 0 the default tank; arrays of the wrong length are padded or cut to
    // the lengths the game indexes (board 12, fragments 5, task slots 3, maps 5, modes 4).
    // Returns one line per array whose length had to be fixed.
    std::vector<std::string> Repair();
};
VT_RECORD_WITH_BASES(PlayerModel, (PlayerModelHead),
                     (firePowerLevel, abilityLevel, abilityPowerLevel, skillPowerLevel, Id, shopADSTime,
                      shopADSNumber, freeGoldTime, tankFragment, upADSTime, upADSNumber, tankDatas,
                      mapPassStates, reviveADSTime, reviveADSNumber, onlineGoldTime, onlineGoldNumber,
                      adsJumpTime, adsJumpNumber, First_loading, First_enterGuide, First_overGuide,
                      First_overChapter, OverChapterCount, First_enterMain, First_enterUp, First_enterHard,
                      First_enterRipid, isLoginToday))
