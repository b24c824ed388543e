#pragma once
// An object on the host side, as the game sees it through the JNI-shaped layer: methods
// reached by name with int, text and bool arguments, answering nothing or a bool.
#include <span>
#include <string>
#include <string_view>
#include <variant>

using HostArg = std::variant<int, std::string, bool>;

// The argument kinds of a call, one letter each ('I' int, 'S' text, 'Z' bool), as the
// host's method signatures spell them.
std::string HostSignature(std::span<const HostArg> args);

class HostObject {
public:
    virtual ~HostObject() = default;
    // Runs `method` with `args`. False when the object has no method of that name taking
    // those arguments; `result` is the method's answer (false for methods answering nothing).
    virtual bool Call(std::string_view method, std::span<const HostArg> args, bool& result) = 0;
};
