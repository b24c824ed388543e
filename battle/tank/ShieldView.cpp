/*
 * Exposes the shield kind as an integer field; numbers outside 0..3 leave it unchanged.
 */
#include "battle/tank/ShieldView.h"

#include "engine/core/ComponentRegistry.h"

VT_REGISTER_COMPONENT(ShieldView)

void ShieldView::Fields(engine::FieldVisitor& v) {
    int kind = int(shieldType);
    v.Field("shieldType", kind);
    if (kind >= 0 && kind <= 3) shieldType = ShieldType(kind);
}
