/*
 * Forwards analytics calls to a host object. The constructor finds the class named in the settings
 * and asks it for its instance; each override then hands a method name and its arguments to
 * Send(), the one place that calls the host.
 */
#include "framework/host/AppCallUm_android.h"

#include "framework/host/HostJni.h"
#include "framework/host/HostSettings.h"

AppCallUm_android::AppCallUm_android() {
    jc = HostJni::FindClass(HostSettings::Get().analyticsClass);
    // If either step fails, jo stays null and is not looked up again, so this bridge stays silent
    // for its whole life.
    if (jc) jo = HostJni::CallStaticObjectMethod(jc.get(), "GetInstance");
}

// HostJni logs an error for a null object, so the jo test keeps a missing bridge from logging on
// every call.
void AppCallUm_android::Send(const char* method, std::initializer_list<HostArg> args) {
    // Without the bridge the look-up already said why; analytics are not worth a line each.
    if (jo) HostJni::CallVoidMethod(jo.get(), method, args);
}

void AppCallUm_android::SignIn(const std::string& userId) { Send("SignIn", {userId}); }
void AppCallUm_android::StartLevel(const std::string& chapter) { Send("StartLevel", {chapter}); }
void AppCallUm_android::FinishLevel(const std::string& chapter) { Send("FinishLevel", {chapter}); }
void AppCallUm_android::FailLevel(const std::string& chapter) { Send("FailLevel", {chapter}); }
void AppCallUm_android::ResurrectionCount() { Send("ResurrectionCount"); }
void AppCallUm_android::ResurrectionGet(bool isLoginTaday) { Send("ResurrectionGet", {isLoginTaday}); }
void AppCallUm_android::OverTask(const std::string& id) { Send("OverTask", {id}); }
void AppCallUm_android::VideoGetDiamond(bool isLoginTaday) { Send("VideoGetDiamond", {isLoginTaday}); }
void AppCallUm_android::DiamondGetGold() { Send("DiamondGetGold"); }
void AppCallUm_android::OnlineGetGold() { Send("OnlineGetGold"); }
void AppCallUm_android::DiamondUpgrade() { Send("DiamondUpgrade"); }
void AppCallUm_android::GoldUpgrade() { Send("GoldUpgrade"); }
void AppCallUm_android::VideoUpgrade() { Send("VideoUpgrade"); }
void AppCallUm_android::First_loading() { Send("First_loading"); }
void AppCallUm_android::First_enterGuide() { Send("First_enterGuide"); }
void AppCallUm_android::First_overGuide() { Send("First_overGuide"); }
void AppCallUm_android::First_overChapter() { Send("First_overChapter"); }
void AppCallUm_android::OverChapter(int count, const std::string& chapter) {
    // The count goes out as text: OverChapter(3, "c") sends "3" and "c". The method name is shared
    // with First_overChapter(), which sends no arguments, so only the arguments tell the two
    // apart.
    Send("First_overChapter", {std::to_string(count), chapter});
}
void AppCallUm_android::First_enterMain() { Send("First_enterMain"); }
void AppCallUm_android::First_enterUp() { Send("First_enterUp"); }
void AppCallUm_android::First_enterHard(const std::string& chapter) { Send("First_enterHard", {chapter}); }
void AppCallUm_android::First_enterRipid(const std::string& chapter) { Send("First_enterRipid", {chapter}); }
