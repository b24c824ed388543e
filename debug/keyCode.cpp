#include "debug/keyCode.h"

#include "engine/core/ComponentRegistry.h"

engine::Ref<keyCode> keyCode::instance;

VT_REGISTER_COMPONENT(keyCode)
