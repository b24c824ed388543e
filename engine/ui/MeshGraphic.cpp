/*
 * Registers MeshGraphic as a component; its mesh code is inline in the header.
 */
#include "engine/ui/MeshGraphic.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

VT_REGISTER_COMPONENT(MeshGraphic)

}  // namespace engine
