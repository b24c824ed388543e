/*
 * Keeps one global receiver pointer, not owned, with a do-nothing instance behind it so Get has an
 * object to return.
 */
#include "framework/core/TaskCheck.h"

namespace {
TaskCheck g_ignore;
TaskCheck* g_receiver = nullptr;
}  // namespace

TaskCheck& TaskCheck::Get() { return g_receiver ? *g_receiver : g_ignore; }

void TaskCheck::Install(TaskCheck* receiver) { g_receiver = receiver; }

void TaskCheck::Uninstall(TaskCheck* receiver) {
    // A receiver replaced by a newer one cannot remove its successor.
    if (g_receiver == receiver) g_receiver = nullptr;
}
