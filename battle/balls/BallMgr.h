#pragma once
// Placeholder until the balls land: the operations the battle director and the waves call.
// They do nothing yet.
#include <map>
#include <string>
#include <vector>

#include "battle/balls/BallJsonData.h"
#include "engine/core/Math.h"
#include "engine/core/MonoBehaviour.h"

class BaseBall;
struct BallData;

class BallMgr : public engine::MonoBehaviour {
    VT_COMPONENT(BallMgr)
public:
    static BallMgr* instance();

    std::vector<BaseBall*> balls;  // live balls in creation order
    std::map<int, BallJsonData> BallDataDic;
    int guideSteps = 0;

    void Awake() override;
    void OnDestroy() override;

    BaseBall* CreateBall(const std::string& templateName, const engine::Vector3& pos, int level, int blood,
                         BallData* data);
    void Clear();
};
