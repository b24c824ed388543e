#pragma once
// The merge board's manager. Twelve slots (the children of "GroupScene/panel") hold tanks of
// levels 1..25 or gift boxes; the record's `groupLevel` is the board (0 empty, -1 a box, n a
// level-n tank). Nothing is prepared until Init: before it the slots stay empty, no board
// event is heard and the camera stays where the battle put it.
//
// The board saves nothing itself: each change of the slots (merge, move, swap, recycle, guide
// tank, opened box) raises "save_game", and the income waits for the next save.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/MonoBehaviour.h"
#include "merge/CarData.h"
#include "merge/QualityConfig.h"

namespace engine {
class TextMesh;
class ParticleSystem;
}  // namespace engine
class PlayerModel;

class GroupMgr : public engine::MonoBehaviour {
    VT_COMPONENT(GroupMgr)
public:
    static constexpr int kSlots = 12;
    static constexpr int kMaxLevel = 25;

    static inline engine::Ref<GroupMgr> instance;
    // Highest tank level on the board; 1 until the board is prepared.
    static inline int level = 1;

    std::array<CarData, kSlots> carDatas{};
    engine::Vector3 cam_play{0.0f, 5.0f, -15.0f};
    engine::Vector3 cam_group{0.0f, 58.0f, -155.0f};
    float speed = 0.5f;
    float rotateSpeed = 5.0f;
    engine::Vector3 velocity{0.0f};
    float temView = 0.0f;
    bool isPlay = false;
    bool isTurn = false;
    float camView = 10.0f;
    float width = 9.0f;
    float height = 16.0f;
    float fogstart = 0.0f;
    float fogend = 0.0f;
    std::vector<QualityConfig> carList;
    bool isGuide = false;
    int GuideCarCount = 0;
    engine::CoroutineHandle groupTip{};
    bool isShowSamelevel = false;
    engine::Ref<engine::GameObject> showCarObj;
    int multip = 1;
    int boxTime = 20;
    bool isWelfare = false;        // a welfare offer is running
    bool isWelfareDialog = false;  // the welfare popup is open
    int CarGold = 0;
    int upAddCount = 0, upIndex = 0, newLevel = 0, freeLevel = 0;  // written by no step yet
    int firstTip = 0;
    engine::Ref<engine::ParticleSystem> pen1, pen2;

    // Parts found at creation.
    engine::Ref<engine::GameObject> panel, groupScene, UILayer, gameMain;
    engine::Ref<engine::TextMesh> text_speed, text_power, text_offline, text_addGold;
    engine::Ref<engine::GameObject> point, btnAdd, btnPlay, btnDelete, props, dragCamera;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;

    // Prepares the board: fog, view, slots, showcase, events, camera, guide or hints.
    void Init();
    // A new tank of `m_level` in slot `pos` (merges, opened boxes): effect, top-level check.
    void AddCar(int pos, int m_level);
    // A bought tank: placed at once, no effect, never a new top level.
    void AddCarByShop(int pos, int m_level);
    // The Add button: the guide's next tank, else "Not enough space" on a full board.
    void AddCar();
    // Refund of a recycled tank of `m_level` from slot `index`.
    void DeleteCar(int index, int m_level);
    void ShowLevel(int pos, int m_level);
    void ShowSameLevel(int pos, int m_level);
    void HideSameLevel();
    void ShowDelete(bool isShow);
    // The car shop's red dot; also answers whether it shows.
    bool HasShopCar();
    void ShopMaxTip();
    void Play();
    // Back from a battle: 1 won (on to the next stage when there is one), else lost.
    void GoGroup(int result);
    void GoCarShop();
    void CreatFreeCar();
    void UpdateCar();
    // A merge made a tank of level m: when m is a new top level, the record keeps it and the
    // level-up popup opens, then the rating popup at odd levels 7 to 45 until the player rated.
    // `pos` is not used.
    void UpdateMaxLevel(int m_level, int pos = 0);
    void CloseWelfare();

    // Gift boxes and income.
    void OpenBox(int slot);
    void CreateBox(int slot);
    void ShowWelfare(int type);
    static int BoxContent(int topLevel);

    // Whether the rating popup follows the level-up popup at this new top level.
    static bool AsksForRating(int topLevel, bool rated);
    // Lowest level 1..24 with two tanks and its first two slots; false when there is none.
    static bool FindPair(const std::vector<int>& slots, int& a, int& b);
    // The shop price of level L after n purchases of it.
    static int ShopPrice(int cost, int bought);

    // Slot value, 0 for a slot number outside the board.
    int Slot(int i) const;
    void SetSlot(int i, int v);
    // The row of a tank level, null (logged) when the list is short.
    const QualityConfig* Row(int m_level) const;
    void ShowTip(const std::string& text);
    void Save();
    bool IsInit() const { return inited_; }

private:
    void ShowCar(int m);
    void UpdateAttribute();
    void PlaceAll();
    engine::GameObject* PlaceTank(int pos, int m_level, bool grow);
    void GuideCar();
    void StartTip(float delay);
    void StopTip();
    void TurnCamera();
    void ArriveAtBoard();
    void OpenGuide();
    engine::Coroutine GroupTip(float delay);
    engine::Coroutine UpEffect();
    engine::Transform* Holder();

    bool inited_ = false;
    bool tipRunning_ = false;
};
