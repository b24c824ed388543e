#pragma once
// A ball that, 2 s after it last changed back, disguises itself as a touching ball of another
// kind: it hides, and a ball of that kind with its hit points takes its place. 10 s later it
// comes back where the disguise is; when the disguise is shot down meanwhile, it leaves
// without a death of its own.
#include <string>
#include <vector>

#include "battle/balls/BaseBall.h"

class ChangeBall : public BaseBall {
    VT_COMPONENT(ChangeBall)
public:
    void MyInit() override;
    void MyUpdate() override;
    void MyDie() override;

    void Change();
    void ChangeBack();
    void CheckChangeObj();

    BaseBall* Disguise() const { return changeObj.get(); }
    bool IsChange() const { return isChange; }
    const std::string& ChangeCode() const { return changeCode; }

    // Where the ball comes back when its disguise is out of the field (hidden by a transfer).
    static inline const engine::Vector3 BACK_IN_FIELD{0.0f, 10.0f, 0.0f};

private:
    bool DisguiseAlive() const;

    engine::Ref<BaseBall> changeObj;
    float changeTime = 10.0f;
    float timeTemp = 0.0f;
    float changeTemp = 0.0f;
    bool isChange = false;
    std::vector<BaseBall*> targets;  // filled and used within one call
    std::string changeCode;
    float checkTime = 0.0f;
};
