/*
 * Delivers events synchronously to the handlers registered under a name, and unpacks the boxed
 * argument they receive. The static calls forward to one shared bus. Handlers are shared pointers
 * held by both the live list and the snapshot of a running dispatch, so whoever takes one off the
 * list must also set its removed flag, which is how the dispatch learns to skip it. An observer is
 * matched by address, and handlers of destroyed scene objects are purged before a list is changed
 * or called.
 */
#include "framework/core/EventMgr.h"

#include <algorithm>

#include "engine/core/StaticResets.h"

namespace {
// The getters return references, so the fallback for a wrong kind has to be an object that
// outlives the call.
const std::string kEmpty;
const std::vector<engine::Vector3> kNoPoints;
}  // namespace

const std::string& EventArg::AsString() const {
    const std::string* p = std::get_if<std::string>(&v_);
    return p ? *p : kEmpty;
}

const std::vector<engine::Vector3>& EventArg::AsVector3Array() const {
    const auto* p = std::get_if<std::vector<engine::Vector3>>(&v_);
    return p ? *p : kNoPoints;
}

engine::Object* EventArg::AsObject() const {
    const auto* p = std::get_if<engine::Ref<engine::Object>>(&v_);
    return p ? p->get() : nullptr;
}

EventMgr& EventMgr::Get() {
    static EventMgr* bus = new EventMgr();  // lives for the process, like the game's bus
    return *bus;
}

void EventMgr::AddEventListener(std::string_view type, const engine::Object* observer, EventCallback callback,
                                int priority) {
    Get().Add(type, static_cast<const void*>(observer), observer, std::move(callback), priority);
}
void EventMgr::AddEventListener(std::string_view type, const void* observer, EventCallback callback,
                                int priority) {
    // The null object marks the observer as untracked: its handlers stay until removed, so it must
    // remove them before it dies.
    Get().Add(type, observer, nullptr, std::move(callback), priority);
}
void EventMgr::RemoveEventListener(std::string_view type, const engine::Object* observer) {
    // The same conversion from Object* is made when adding, so both sides compare the same
    // address.
    Get().Remove(type, static_cast<const void*>(observer));
}
void EventMgr::RemoveEventListener(std::string_view type, const void* observer) {
    Get().Remove(type, observer);
}
void EventMgr::RemoveDialogAllEvent(const engine::Object* observer) {
    Get().RemoveAll(static_cast<const void*>(observer));
}
void EventMgr::RemoveDialogAllEvent(const void* observer) {
    Get().RemoveAll(observer);
}
void EventMgr::DispachEvent(std::string_view type, const EventArg& data) {
    Get().Dispatch(type, data);
}
int EventMgr::HandlerCount(std::string_view type) {
    // With `any` true the observer is ignored, so the null here does not mean "handlers without an
    // observer".
    return Get().Count(type, nullptr, true);
}
int EventMgr::HandlerCount(std::string_view type, const void* observer) {
    return Get().Count(type, observer, false);
}
int EventMgr::HandlerCount(std::string_view type, const engine::Object* observer) {
    return Get().Count(type, static_cast<const void*>(observer), false);
}

void EventMgr::ResetForTests() {
    EventMgr& b = Get();
    // Flagged before the lists go, so a dispatch that is still running skips them too.
    for (auto& [name, list] : b.dicHandler)
        for (auto& h : list) h->removed = true;
    b.dicHandler.clear();
}

void EventMgr::Take(List& list, List::iterator it) {
    (*it)->removed = true;
    list.erase(it);
}

// Handlers whose observer object died are taken off before anything looks at the list, so
// a new object that happens to reuse a dead one's address is never mistaken for it.
void EventMgr::Purge(List& list) {
    for (auto it = list.begin(); it != list.end();) {
        if ((*it)->ObserverGone()) {
            (*it)->removed = true;
            it = list.erase(it);
        } else {
            ++it;
        }
    }
}

// Purging first clears out handlers of a dead object whose address the new observer may have taken
// over. The event name is copied into the map on its first registration only, and its entry then
// stays even when the list runs empty.
void EventMgr::Add(std::string_view type, const void* observer, const engine::Object* obj, EventCallback cb,
                   int priority) {
    auto h = std::make_shared<EventHandler>();
    h->Priority = priority;
    h->Callback = std::move(cb);
    h->Observer = observer;
    if (obj) {
        h->tracksObject = true;
        h->observerObject = engine::Ref<engine::Object>(obj);
    }
    auto it = dicHandler.find(type);
    if (it == dicHandler.end()) it = dicHandler.emplace(std::string(type), List{}).first;
    List& list = it->second;
    Purge(list);
    // Ordered by priority; a new handler goes after every handler it does not outrank.
    auto pos =
        std::upper_bound(list.begin(), list.end(), h,
                         [this](const HandlerPtr& a, const HandlerPtr& b) { return compairer(*a, *b); });
    // With priorities 2, 1, 1 a new 1 goes to the end and a new 2 goes right after the first
    // entry.
    list.insert(pos, std::move(h));
}

// Takes off one registration per call, so an observer that registered twice under this name needs
// two calls. An unknown name or observer does nothing.
void EventMgr::Remove(std::string_view type, const void* observer) {
    auto it = dicHandler.find(type);
    if (it == dicHandler.end()) return;
    List& list = it->second;
    Purge(list);
    for (auto h = list.begin(); h != list.end(); ++h) {
        if ((*h)->Observer == observer) {
            Take(list, h);
            return;
        }
    }
}

void EventMgr::RemoveAll(const void* observer) {
    for (auto& [name, list] : dicHandler) {
        Purge(list);
        for (auto h = list.begin(); h != list.end();) {
            if ((*h)->Observer == observer) {
                (*h)->removed = true;
                // Erasing moves the later handlers down; the returned iterator is the next one to
                // test.
                h = list.erase(h);
            } else {
                ++h;
            }
        }
    }
}

// Counts without purging, so handlers of destroyed observers may still be in the list and have to
// be left out here.
int EventMgr::Count(std::string_view type, const void* observer, bool any) {
    auto it = dicHandler.find(type);
    if (it == dicHandler.end()) return 0;
    int n = 0;
    for (auto& h : it->second)
        if (!h->ObserverGone() && (any || h->Observer == observer)) ++n;
    return n;
}

void EventMgr::Dispatch(std::string_view type, const EventArg& data) {
    auto it = dicHandler.find(type);
    if (it == dicHandler.end()) return;
    Purge(it->second);
    if (it->second.empty()) return;
    // The snapshot: later changes to the list do not change who is called now.
    if (snapshots_.size() <= depth_) snapshots_.emplace_back();
    // Each nesting level has its own slot: an outer dispatch uses snapshots_[0], one raised from
    // its callback snapshots_[1]. Growing a deque at the end keeps references to its elements
    // valid, so the outer `snap` survives the nested call.
    List& snap = snapshots_[depth_];
    // The copied pointers keep a handler alive while its own callback removes it from the list.
    snap.assign(it->second.begin(), it->second.end());
    // Runs on every way out, including a throwing callback; otherwise the depth would stay raised
    // and the snapshot would hold on to removed handlers.
    struct Depth {
        EventMgr& b;
        List& s;
        ~Depth() {
            s.clear();
            --b.depth_;
        }
    } guard{*this, snap};
    ++depth_;
    for (const HandlerPtr& h : snap) {
        // Checked just before the call, since an earlier callback may have removed this handler
        // after the snapshot was taken.
        if (h->removed) continue;
        if (h->ObserverGone()) {
            // Destroyed by an earlier callback of this dispatch.
            h->removed = true;
            continue;
        }
        h->Callback(data);
    }
}

VT_STATIC_RESET(&EventMgr::ResetForTests);
