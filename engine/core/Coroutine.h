#pragma once
// Routines as C++20 coroutines. A routine is started by a MonoBehaviour and belongs to it:
// it ends when the owner is destroyed or its object deactivated, or when stopped.
//
//   engine::Coroutine Blink() {
//       co_await engine::WaitForSeconds(0.5f);
//       ...
//   }
//   StartCoroutine(Blink());
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

enum class WaitKind : uint8_t { None, NextFrame, Seconds, Realtime, EndOfFrame, FixedStep, Until, Child };

class Coroutine;

struct CoroutinePromise {
    WaitKind wait = WaitKind::None;
    double waitValue = 0.0;              // seconds to wait (resolved to a deadline by the scheduler)
    std::function<bool()> predicate;     // WaitUntil / WaitWhile
    std::coroutine_handle<CoroutinePromise> child{};  // nested routine being awaited
    std::coroutine_handle<CoroutinePromise> parent{};
    std::exception_ptr error;
    int suspendFrame = 0;
    uint64_t suspendPass = 0;

    Coroutine get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
};

// Owns a routine's frame until it is handed to the scheduler.
class Coroutine {
public:
    using promise_type = CoroutinePromise;
    using Handle = std::coroutine_handle<CoroutinePromise>;

    Coroutine() = default;
    explicit Coroutine(Handle h) : h_(h) {}
    Coroutine(Coroutine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Coroutine& operator=(Coroutine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    ~Coroutine() {
        if (h_) h_.destroy();
    }
    explicit operator bool() const { return bool(h_); }
    Handle release() { return std::exchange(h_, {}); }

    // Awaiting a routine runs it nested: the awaiting routine resumes when it ends.
    bool await_ready() const noexcept { return !h_; }
    void await_suspend(Handle awaiting) noexcept {
        auto& p = awaiting.promise();
        p.wait = WaitKind::Child;
        p.child = release();
        p.child.promise().parent = awaiting;
    }
    void await_resume() const noexcept {}

private:
    Handle h_{};
};

inline Coroutine CoroutinePromise::get_return_object() {
    return Coroutine(std::coroutine_handle<CoroutinePromise>::from_promise(*this));
}

struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};
// Scaled game time.
struct WaitForSeconds : WaitBase {
    double seconds;
    explicit WaitForSeconds(double s) : seconds(s) {}
    void await_suspend(Coroutine::Handle h) const noexcept {
        h.promise().wait = WaitKind::Seconds;
        h.promise().waitValue = seconds;
    }
};
// Unscaled time.
struct WaitForSecondsRealtime : WaitBase {
    double seconds;
    explicit WaitForSecondsRealtime(double s) : seconds(s) {}
    void await_suspend(Coroutine::Handle h) const noexcept {
        h.promise().wait = WaitKind::Realtime;
        h.promise().waitValue = seconds;
    }
};
// Resumes after the next frame's Update.
struct NextFrame : WaitBase {
    void await_suspend(Coroutine::Handle h) const noexcept { h.promise().wait = WaitKind::NextFrame; }
};
// Resumes after this frame has been rendered.
struct EndOfFrame : WaitBase {
    void await_suspend(Coroutine::Handle h) const noexcept { h.promise().wait = WaitKind::EndOfFrame; }
};
// Resumes after the next fixed step.
struct FixedStep : WaitBase {
    void await_suspend(Coroutine::Handle h) const noexcept { h.promise().wait = WaitKind::FixedStep; }
};
// GCC 12 can destroy a temporary handed to an awaiter inside a co_await expression twice.
// Awaiters here are trivially destructible, and a predicate that owns state (a lambda
// capturing a shared_ptr or a string) must be a named local, which the constraint enforces:
// `auto ready = [p] { ... }; co_await WaitUntil(ready);`.
template <class F>
concept SafeAwaitPredicate = std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>;

struct WaitUntil : WaitBase {
    std::function<bool()>* pred;
    template <class F>
        requires SafeAwaitPredicate<F>
    explicit WaitUntil(F&& f) : pred(new std::function<bool()>(std::forward<F>(f))) {}
    void await_suspend(Coroutine::Handle h) noexcept {
        h.promise().wait = WaitKind::Until;
        h.promise().predicate = std::move(*pred);
        delete pred;
        pred = nullptr;
    }
};
struct WaitWhile : WaitBase {
    std::function<bool()>* pred;
    template <class F>
        requires SafeAwaitPredicate<F>
    explicit WaitWhile(F&& f) : pred(new std::function<bool()>(std::forward<F>(f))) {}
    void await_suspend(Coroutine::Handle h) noexcept {
        h.promise().wait = WaitKind::Until;
        h.promise().predicate = [p = std::move(*pred)]() { return !p(); };
        delete pred;
        pred = nullptr;
    }
};

// Identifies a started routine; stopping a finished routine does nothing.
struct CoroutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const CoroutineHandle&) const = default;
};

}  // namespace engine
