#pragma once
// Placeholder until the balls land: the operations the battle director and the waves call.
// They do nothing yet.
#include <string_view>
#include <unordered_map>
#include <vector>

#include "battle/balls/BallJsonData.h"
#include "engine/core/Math.h"
#include "engine/core/MonoBehaviour.h"

class BaseBall;
struct BallData;

class BallMgr : public engine::MonoBehaviour {
    VT_COMPONENT(BallMgr)
public:
    static engine::Ref<BallMgr> instance;

    std::vector<engine::Ref<BaseBall>> balls;  // live balls, in creation order
    int guideSteps = 0;

    const std::unordered_map<int, BallJsonData>& BallDataDic() const { return ballDataDic_; }
    // The kind's row, or null when the table has none.
    const BallJsonData* FindRow(int id) const;

    BaseBall* CreateBall(std::string_view templateName, const engine::Vector3& pos, int level, int blood,
                         const BallData* data = nullptr);
    void Clear();

    void Awake() override;
    void OnDestroy() override;

private:
    std::unordered_map<int, BallJsonData> ballDataDic_;
};
