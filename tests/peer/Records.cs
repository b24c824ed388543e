// The records of the game as the reference formatter sees them: the same class names (no
// namespace), member names, types and order as the game's files carry. The assembly is
// compiled as "VolleyTank", the library name our writer puts in every stream.
using System;
using System.Collections.Generic;

[Serializable]
public class BallLevelConfig {
    public int level;
    public float minhigh;
    public float maxhigh;
    public float opposite;
    public float mindis;
    public float maxdis;
    public int chance;
    public float oppositeHigh;
}

[Serializable]
public class ChapterConfig {
    public int level;
    public int bonus;
    public int gold;
    public int minamount;
    public int maxamount;
    public int ballMaxCount;
    public int level2amount;
    public int level3amount;
    public int level4amount;
    public int minblood;
    public int maxblood;
    public int battleItem;
    public int ballLevelMin;
    public int ballLevelMax;
    public string createBallMode;
    public float ballSpeed;
}

[Serializable]
public class ChapterPhaseConfig {
    public int level;
    public string phase_1;
    public int minAmount_1;
    public int maxAmount_1;
    public float minBlood_1;
    public float maxBlood_1;
    public string phase_2;
    public int minAmount_2;
    public int maxAmount_2;
    public float minBlood_2;
    public float maxBlood_2;
    public string phase_3;
    public int minAmount_3;
    public int maxAmount_3;
    public float minBlood_3;
    public float maxBlood_3;
    public string phase_4;
    public int minAmount_4;
    public int maxAmount_4;
    public float minBlood_4;
    public float maxBlood_4;
    public string phase_5;
    public int minAmount_5;
    public int maxAmount_5;
    public float minBlood_5;
    public float maxBlood_5;
    public string phase_6;
    public int minAmount_6;
    public int maxAmount_6;
    public float minBlood_6;
    public float maxBlood_6;
    public int phaseCount;
}

[Serializable]
public class DropConfig {
    public int id;
    public int gold;
    public int chance;
}

[Serializable]
public class BeltwayBossSkillConfig {
    public int level;
    public float timebombTime;
    public float timebombCDMin;
    public float timebombCDMax;
    public float countDownMin;
    public float countDownMax;
    public string isTimebomb;
    public float triggerBombTime;
    public float triggerBombCDMin;
    public float triggerBombCDMax;
    public string isTriggerBomb;
}

[Serializable]
public class BossConfig {
    public int level;
    public int gold;
    public int blood;
    public int ballCount;
    public int minBallLevel;
    public int maxBallLevel;
    public int minBlood;
    public int maxBlood;
    public int reward;
    public string bossType;
}

[Serializable]
public class BossSkillConfig {
    public int level;
    public float fireAttackTime;
    public float fireAttackCDMin;
    public float fireAttackCDMax;
    public string isFireAttack;
    public int ballAmount;
    public float ballSpeed;
    public float dashAttackTime;
    public float dashAttackCDMin;
    public float dashAttackCDMax;
    public string isDashAttack;
}

[Serializable]
public class DragonClawBossConfig {
    public int level;
    public float treadCDMin;
    public float treadCDMax;
    public int treadCreateBallLevelMin;
    public int treadCreateBallLevelMax;
    public int treadCreateBallCount;
    public string isTread;
}

[Serializable]
public class GiantStoneBossConfig {
    public int level;
    public int splitBallLevelMin;
    public int splitBallLevelMax;
    public int splitBallCount;
    public float ballSpeed;
}

[Serializable]
public class JackBossConfig {
    public int level;
    public float createBallCDMin;
    public float createBallCDMax;
    public int createBallLevelMin;
    public int createBallLevelMax;
    public string isCreateBall;
}

[Serializable]
public class QualityConfig {
    public int level;
    public int speed;
    public int power;
    public int offline;
    public int cost;
    public string isChainLightning;
    public float chainLightningCD;
    public float chainLightningPower;
    public int Online;
}

[Serializable]
public class TaskState {
    public int id;
    public bool isAccomplish;
    public int totalNum;
    public int startTotalNum;
}

[Serializable]
public class MapPassState {
    public int[] passState = new int[4];
}

[Serializable]
public class PlayerModel {
    public int gold;
    public int diamond;
    public int fireSpeed;
    public int firePower;
    public string isChainLightning;
    public float chainLightningCD;
    public float chainLightningPower;
    public int chapter;
    public int goldAddition;
    public int offlineGold;
    public int musicOpen;
    public int soundOpen;
    public int shakeOpen;
    public string offlineTime;
    public string userId;
    public int[] groupLevel = new int[12];
    public int level;
    public int addCarCount;
    public int bestScore;
    public List<int> carLevelCount;
    public bool isCommonGuide;
    public string day;
    public bool iSEva;
    public string loginDay;
    public int overChapter;
    public bool isTorromLogin;
    public bool isFirstGame;
    public int overLevel;
    public bool isFirstMeetBoss = true;
    public int fireSpeedLevel = 1;
    public int firePowerLevel = 1;
    public int abilityLevel = 1;
    public int abilityPowerLevel = 1;
    public int skillPowerLevel = 1;
    public int Id = 101;
    public string shopADSTime = "";
    public int shopADSNumber = 5;
    public string freeGoldTime = "";
    public int[] tankFragment = new int[5];
    public string upADSTime = "";
    public int upADSNumber = 10;
    public TaskState[] tankDatas = new TaskState[3];
    public MapPassState[] mapPassStates = new MapPassState[5];
    public string reviveADSTime = "";
    public int reviveADSNumber = 10;
    public string onlineGoldTime = "";
    public int onlineGoldNumber = 20;
    public string adsJumpTime = "";
    public int adsJumpNumber = 10;
    public bool First_loading;
    public bool First_enterGuide;
    public bool First_overGuide;
    public bool First_overChapter;
    public int OverChapterCount;
    public bool First_enterMain;
    public bool First_enterUp;
    public bool First_enterHard;
    public bool First_enterRipid;
    public bool isLoginToday;
}
