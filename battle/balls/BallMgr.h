#pragma once
// Owns the live balls: the ball table, the idle balls pooled per kind, and CreateBall, the
// one way a ball enters play.
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "battle/balls/BallData.h"
#include "battle/balls/BallJsonData.h"
#include "engine/core/MonoBehaviour.h"

class BaseBall;

class BallMgr : public engine::MonoBehaviour {
    VT_COMPONENT(BallMgr)
public:
    static engine::Ref<BallMgr> instance;
    // The scene's one manager; null while there is none.
    static BallMgr* Instance() { return instance.get(); }
    // A ball that could not be spawned (its template is missing) counts as killed with all the
    // balls it would have split into, so the stage's quota can still be met; logged once per
    // kind and ball manager.
    static void CountUnspawned(std::string_view kind, int level);
    // Idle ball objects by object name ("<kind>(Clone)"); lives for the whole run.
    static std::unordered_map<std::string, std::vector<engine::Ref<engine::GameObject>>> pool;

    std::vector<engine::Ref<BaseBall>> balls;  // live balls, in creation order
    engine::Ref<engine::GameObject> parent;   // "GameMain"
    std::map<std::string, int, std::less<>> BallTypeDic;
    int guideSteps = 0;

    const std::unordered_map<int, BallJsonData>& BallDataDic() const { return ballDataDic_; }
    // The kind's row, or null when the table has none.
    const BallJsonData* FindRow(int id) const;

    BaseBall* CreateBall(std::string_view templateName, const engine::Vector3& pos, int level, int blood,
                         const BallData* data = nullptr);
    engine::GameObject* Get(std::string_view templateName);
    engine::GameObject* Return(engine::GameObject* o);
    void RemoveBall(BaseBall* o);
    void Clear();
    std::vector<BaseBall*> GetRangeBall(engine::GameObject* obj, float dis, bool hasMe) const;
    // The same into a list the caller keeps, so frame code does not allocate.
    void GetRangeBall(engine::GameObject* obj, float dis, bool hasMe, std::vector<BaseBall*>& out) const;
    std::string GetBallNameByID(int id) const;
    // Kind id of a kind name, 0 for a name that is no kind.
    int KindId(std::string_view name) const;

    void Guide(int step);

    void Awake() override;
    void OnDestroy() override;

private:
    void LoadTable();
    std::unordered_map<int, BallJsonData> ballDataDic_;
};
