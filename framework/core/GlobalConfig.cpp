#include "framework/core/GlobalConfig.h"
