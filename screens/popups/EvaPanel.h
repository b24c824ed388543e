#pragma once
// The rating popup: five stars; five open the store page, fewer offer a suggestion box.
// Going to the store or sending a suggestion ends its appearances (iSEva).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "framework/ui/BasePanel.h"

class EvaPanel : public BasePanel {
    VT_COMPONENT(EvaPanel)
public:
    engine::Ref<engine::GameObject> tip1, tip2, tip3, btn_mask, shou;
    engine::Ref<engine::Button> btn_1, btn_2, btn_3, btn_4, btn_5;
    engine::Ref<engine::GameObject> star1, star2, star3, star4, star5;
    std::vector<engine::Ref<engine::GameObject>> starList;
    engine::Ref<engine::Button> btn_next, btn_go, btn_suggest, btn_send, btn_close;
    engine::Ref<engine::InputField> input;
    int starCount = 0;

    // Opens a web address in the system browser; tests put their own.
    static inline std::function<void(const std::string&)> openUrl = [](const std::string& u) {
        engine::Application::OpenURL(u);
    };
    // The store page, from the setting "storeUrl" of Settings/Store.json; "" when unset.
    static std::string StoreUrl();

    void OnReStart() override { InitData(); }
    void OnExit() override {}
    void Start() override;

    void InitData();
    void ChangStar1(int count);
    void OnGo();
    void OnSuggest();
    void OnSend();
    void OnClose();

private:
    bool started_ = false;
};
