#pragma once
// The simulated analytics bridge: each call the host knows is appended to analytics.jsonl
// in the data folder as one JSON line {"t": seconds of unscaled game time, "method": name,
// "args": [...]}. The host knows the methods of the real bridge, each with its own
// argument kinds; any other call is refused like a missing JNI method.
#include <string>

#include "framework/host/HostObject.h"

class SimulatedAnalytics : public HostObject {
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";

    bool Call(std::string_view method, std::span<const HostArg> args, bool& result) override;

    // The journal in the current data folder.
    static std::string JournalPath();
    // Lines written by this host object so far.
    int linesWritten() const { return lines_; }

private:
    int lines_ = 0;
};
