/*
 * Registers Mask as a component; its own members are defined inline in the header.
 */
#include "engine/ui/Mask.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/RectMask2D.h"

namespace engine {

VT_REGISTER_COMPONENT(Mask)

}  // namespace engine
