#pragma once
// The phone's analytics bridge: each operation calls the host bridge's method of the same
// name, except OverChapter, which the host knows as the two-text "First_overChapter".
// The bridge class (its name is a setting) and its instance are looked up once.
#include <memory>

#include "framework/host/AppCallUm.h"
#include "framework/host/HostClass.h"
#include "framework/host/HostObject.h"

class AppCallUm_android : public AppCallUm {
public:
    AppCallUm_android();

    void SignIn(const std::string& userId) override;
    void StartLevel(const std::string& chapter) override;
    void FinishLevel(const std::string& chapter) override;
    void FailLevel(const std::string& chapter) override;
    void ResurrectionCount() override;
    void ResurrectionGet(bool isLoginTaday) override;
    void OverTask(const std::string& id) override;
    void VideoGetDiamond(bool isLoginTaday) override;
    void DiamondGetGold() override;
    void OnlineGetGold() override;
    void DiamondUpgrade() override;
    void GoldUpgrade() override;
    void VideoUpgrade() override;
    void First_loading() override;
    void First_enterGuide() override;
    void First_overGuide() override;
    void First_overChapter() override;
    void OverChapter(int count, const std::string& chapter) override;
    void First_enterMain() override;
    void First_enterUp() override;
    void First_enterHard(const std::string& chapter) override;
    void First_enterRipid(const std::string& chapter) override;

    std::shared_ptr<HostClass> jc;
    std::shared_ptr<HostObject> jo;

private:
    void Send(const char* method, std::initializer_list<HostArg> args = {});
};
