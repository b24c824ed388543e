/*
 * Turns typed text into an int or a refusal. WholeNumber only parses and reports nothing itself,
 * so the caller picks the message and passes it to Refuse.
 */
#include "debug/DebugInput.h"

#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/core/Application.h"
#include "framework/resources/ResourceMgr.h"
#include "framework/ui/Tip.h"

std::optional<int> DebugInput::WholeNumber(std::string_view text) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    // from_chars takes a minus sign but no plus sign, so the plus goes first: " +12 " becomes 12,
    // and a lone "+" becomes empty and gives nothing.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Both tests are needed: "99999999999" sets ec for overflow, while "12a" parses as 12 without
    // an error but stops before the end.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

void DebugInput::Refuse(engine::Transform* parent, const std::string& text) {
    engine::Debug::Log("GM: " + text);
    engine::GameObject* proto = ResourceMgr::Load<engine::GameObject>("Group/Tip");
    if (!proto || !parent) return;
    engine::GameObject* go = engine::Instantiate(proto, parent, false);
    if (Tip* tip = go->GetComponent<Tip>()) tip->ShowTip(text);
}
