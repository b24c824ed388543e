/*
 * Registers RectMask2D as a component; its behaviour is inherited from UIClipper.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

VT_REGISTER_COMPONENT(RectMask2D)

}  // namespace engine
