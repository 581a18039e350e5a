/*
 * Binds the button's two texts and its mask to their field names for the visitor.
 */
#include "screens/UpgradeBtn.h"

#include "engine/serialize/FieldVisitor.h"
#include "engine/ui/Text.h"

namespace game {

void UpgradeBtn::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("lvText", lvText);
    v.Field("priceText", priceText);
    v.Field("mask", mask);
}

}  // namespace game
