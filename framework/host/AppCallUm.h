#pragma once
// The analytics bridge, made on first use: AppCallUm_android on the phone (code 11), which
// forwards every call to the host's analytics bridge; elsewhere this plain one, whose calls
// do nothing. Texts are passed as they are; the callers turn numbers into decimal text
// where the host wants text, except OverChapter's count, which the bridge writes itself.
#include <memory>
#include <string>

class AppCallUm {
public:
    static AppCallUm* Instance();
    virtual ~AppCallUm() = default;

    virtual void SignIn(const std::string& userId);
    virtual void StartLevel(const std::string& chapter);
    virtual void FinishLevel(const std::string& chapter);
    virtual void FailLevel(const std::string& chapter);
    virtual void ResurrectionCount();
    virtual void ResurrectionGet(bool isLoginTaday);
    virtual void OverTask(const std::string& id);
    virtual void VideoGetDiamond(bool isLoginTaday);
    virtual void DiamondGetGold();
    virtual void OnlineGetGold();
    virtual void DiamondUpgrade();
    virtual void GoldUpgrade();
    virtual void VideoUpgrade();
    virtual void First_loading();
    virtual void First_enterGuide();
    virtual void First_overGuide();
    virtual void First_overChapter();
    virtual void OverChapter(int count, const std::string& chapter);
    virtual void First_enterMain();
    virtual void First_enterUp();
    virtual void First_enterHard(const std::string& chapter);
    virtual void First_enterRipid(const std::string& chapter);

    // Forgets the instance, so the next GetInstance reads the platform again.
    static void ResetForTests();
    // Tests watch the calls through their own bridge.
    static void SetInstanceForTests(std::unique_ptr<AppCallUm> um);
};
