/*
 * Sets the log path first, because CreateLogFile returns at once without one.
 */
#include "framework/core/LogHook.h"

#include "engine/core/ComponentRegistry.h"
#include "framework/core/LoggerWriter.h"

VT_REGISTER_COMPONENT(LogHook)

void LogHook::Awake() {
    LoggerWriter& w = LoggerWriter::instance();
    w.GetLogPath("Log");
    w.CreateLogFile();
}
