#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"

namespace engine {

// A scripted behaviour: delayed calls by method name and routines.
class MonoBehaviour : public Behaviour {
public:
    // Delayed calls on scaled time, by a name from Methods().
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float delay, float rate);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking(std::string_view method) const;

    // Runs the routine to its first suspension at once.
    CoroutineHandle StartCoroutine(Coroutine routine);
    // By name: asks CreateRoutine for the routine of that name.
    CoroutineHandle StartCoroutine(std::string_view name);
    void StopCoroutine(CoroutineHandle h);
    void StopCoroutine(std::string_view name);
    void StopAllCoroutines();

    static void print(std::string_view msg);

protected:
    // Routines a class starts by name.
    virtual Coroutine CreateRoutine(std::string_view /*name*/) { return {}; }
};

}  // namespace engine
