/*
 * Checks at compile time that a lookup yields a plain int.
 */
#include "framework/core/DictTool.h"

#include <map>
#include <string>

static_assert(std::is_same_v<decltype(DictTool::GetValue(std::map<std::string, int>{}, "")), int>);
