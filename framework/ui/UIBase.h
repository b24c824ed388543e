#pragma once
// Base of windows and of the node views inside them. Views reach their widgets by member
// name: the window fills `allObject` from its template's marked children (see WindowBase).
// The helpers log a missing member or component and go on without effect.
//
// Opening with an argument: OnReset(arg) and UpdateView(arg) take the argument boxed. A view
// that overrides one overload of OnReset or UpdateView writes `using UIBase::UpdateView;` so
// the other stays reachable on it.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/render/Texture.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "framework/core/EventCallback.h"

class UIAnimation;

class UIBase : public engine::MonoBehaviour {
    VT_ABSTRACT_COMPONENT(UIBase)
public:
    // Member name -> the child's transform.
    std::map<std::string, engine::Ref<engine::Transform>, std::less<>> allObject;
    engine::Ref<UIAnimation> uIAnimation;

    // Once, when the window is first made (subclasses call the base first).
    virtual void OnLoaded();
    virtual void OnReset();
    virtual void OnReset(const EventArg& arg);
    virtual void UpdateView() {}
    virtual void UpdateView(const EventArg& arg) { (void)arg; }
    virtual void OnExit();
    virtual void OnUpdateAnimation() {}

    // ---- member helpers ----
    engine::Transform* GetObject(std::string_view name);
    template <class T>
    T* GetObject(std::string_view name) {
        engine::Transform* t = GetObject(name);
        if (!t) return nullptr;
        T* c = t->gameObject()->GetComponent<T>();
        if (!c) LogNoComponent(name);
        return c;
    }
    bool GetActive(std::string_view name);
    void SetActive(std::string_view name, bool value);
    void SetText(std::string_view name, const std::string& text);
    void SetText(std::string_view name, const char* text) { SetText(name, std::string(text ? text : "")); }
    void SetText(std::string_view name, int value);
    void SetSprite(std::string_view name, engine::Sprite* sprite);
    void SetLocalPosition(std::string_view name, float x, float y);
    void AddClickEvent(std::string_view name, std::function<void()> callback);
    template <class T>
    void AddClickEvent(std::string_view name, std::function<void(T)> callback, T parameter) {
        AddClickEvent(name, [cb = std::move(callback), parameter]() { cb(parameter); });
    }

    // The view's own object.
    bool GetActiveSelf() const;
    void SetActive(bool value);

    // The breathing look of a call-to-action button: `btn` swells to btnVec and back every
    // 1.6 s, `btnBg` grows to btnBgVec over 1.6 s and starts again, its image fading in and
    // out. One endless sequence; killing it stops all of it.
    engine::Sequence ButtonAnimation(std::string_view btn, const engine::Vector3& btnVec, std::string_view btnBg,
                                     const engine::Vector3& btnBgVec);
    // `length` points in a row centred on x 0, `spacing` apart, at point's y and z.
    static std::vector<engine::Vector3> GetPoint(const engine::Vector3& point, int length, int spacing);
    // A one-line message window over whatever is open; it closes itself after a second.
    static void ShowMsg(const std::string& msg);

protected:
    void LogNoComponent(std::string_view name) const;
};
