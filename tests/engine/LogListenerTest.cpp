// The log stream is used from the save thread too: a listener removed on the main thread must
// not be called once its removal has returned, even while another thread is in the middle of
// logging.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/core/Application.h"

namespace {

TEST(LogListenerTest, ARemovedListenerIsNeverCalledAfterItsRemovalReturns) {
    for (int round = 0; round < 20; ++round) {
        std::atomic<bool> removed{false};
        std::atomic<bool> calledAfter{false};
        std::atomic<bool> inside{false};
        const int id = engine::Application::AddLogListener([&](const std::string&, const std::string&, engine::LogType) {
            inside = true;
            // Slow enough that the removal below lands while this call is running.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            if (removed) calledAfter = true;
        });
        std::thread other([] { engine::Debug::Log("from another thread"); });
        while (!inside) std::this_thread::yield();
        engine::Application::RemoveLogListener(id);
        removed = true;
        other.join();
        EXPECT_FALSE(calledAfter) << "round " << round;
    }
}

TEST(LogListenerTest, AListenerMayRemoveItselfFromItsOwnCall) {
    int calls = 0;
    int id = -1;
    id = engine::Application::AddLogListener([&](const std::string&, const std::string&, engine::LogType) {
        ++calls;
        engine::Application::RemoveLogListener(id);
    });
    engine::Debug::Log("first");
    engine::Debug::Log("second");
    EXPECT_EQ(calls, 1);
}

}  // namespace
