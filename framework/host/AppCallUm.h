#pragma once
// Stand-in for the analytics bridge until it lands: the calls the battle makes, doing nothing yet.
#include <string>

class AppCallUm {
public:
    static AppCallUm* GetInstance() {
        static AppCallUm m;
        return &m;
    }
    virtual ~AppCallUm() = default;
    virtual void SignIn(const std::string& /*userId*/) {}
    virtual void First_loading() {}
    virtual void First_enterGuide() {}
    virtual void First_overChapter() {}
};
