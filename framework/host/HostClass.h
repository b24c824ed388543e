#pragma once
// A host class found by name: all the game asks of one is its static "GetInstance".
#include <functional>
#include <memory>
#include <string>

#include "framework/host/HostObject.h"

class HostClass {
public:
    using GetInstanceFn = std::function<std::shared_ptr<HostObject>()>;

    HostClass(std::string name, GetInstanceFn getInstance)
        : name_(std::move(name)), getInstance_(std::move(getInstance)) {}

    const std::string& name() const { return name_; }
    std::shared_ptr<HostObject> GetInstance() const { return getInstance_ ? getInstance_() : nullptr; }

private:
    std::string name_;
    GetInstanceFn getInstance_;
};
