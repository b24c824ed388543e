#pragma once
// Listener lists of widgets (click, value changed, end edit, trigger entries). Listeners are
// runtime wiring: a copied widget (Instantiate) starts with none, so a copy never calls into
// the original's owners. A listener tied to an owner object is skipped once that owner is gone.
#include <functional>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

template <class... Args>
class UIEvent {
public:
    using Fn = std::function<void(Args...)>;
    UIEvent() = default;
    UIEvent(const UIEvent&) {}
    UIEvent& operator=(const UIEvent&) { return *this; }

    // Returns an id for RemoveListener.
    int AddListener(Fn fn) { return Add(std::move(fn), 0, 0, false); }
    // Called only while `owner` lives.
    int AddListener(const Object* owner, Fn fn) {
        return owner ? Add(std::move(fn), owner->slot(), owner->generation(), true) : Add(std::move(fn), 0, 0, false);
    }
    void RemoveListener(int id) {
        for (auto& l : list_)
            if (l.id == id) l.removed = true;
        if (depth_ == 0) Compact();
    }
    void RemoveAllListeners() {
        for (auto& l : list_) l.removed = true;
        if (depth_ == 0) Compact();
    }
    int listenerCount() const {
        int n = 0;
        for (auto& l : list_) n += l.removed ? 0 : 1;
        return n;
    }
    // Listeners added while invoking run from the next call on.
    void Invoke(Args... args) {
        size_t n = list_.size();
        ++depth_;
        for (size_t i = 0; i < n && i < list_.size(); ++i) {
            if (list_[i].removed) continue;
            if (list_[i].owned && !Object::Resolve(list_[i].slot, list_[i].gen)) continue;
            Fn fn = list_[i].fn;  // the listener may remove itself
            fn(args...);
        }
        if (--depth_ == 0) Compact();
    }

private:
    struct Listener {
        int id;
        Fn fn;
        uint32_t slot, gen;
        bool owned;
        bool removed = false;
    };
    int Add(Fn fn, uint32_t s, uint32_t g, bool owned) {
        list_.push_back({++nextId_, std::move(fn), s, g, owned});
        return nextId_;
    }
    void Compact() {
        std::erase_if(list_, [](const Listener& l) { return l.removed; });
    }
    std::vector<Listener> list_;
    int nextId_ = 0;
    int depth_ = 0;
};

}  // namespace engine
