/*
 * Makes a new label for each number instead of using the keyed cache of the base class.
 * AddNumInfo() copies the template, switches the copy on, hands it the number and the position
 * function, and then starts the pop animation.
 */
#include "screens/BattleUIWidgetInfoController.h"

#include "anim/ZTransformAnim.h"
#include "engine/core/Instantiate.h"
#include "engine/serialize/FieldVisitor.h"
#include "screens/BattleMainUI.h"
#include "screens/NumInfoUi.h"

namespace game {

void BattleUIWidgetInfoController::VisitFields(engine::FieldVisitor& v) {
    BattleWidgetInfoController::VisitFields(v);
    v.Field("numInfoParent", numInfoParent);
    v.Field("numInfoUiPref", numInfoUiPref);
}

void BattleUIWidgetInfoController::Start() {
    if (NumInfoUi* pref = numInfoUiPref.get()) pref->gameObject()->SetActive(false);
}

BattleMainUI* BattleUIWidgetInfoController::battleUI() const {
    return GetComponentInParent<BattleMainUI>(true);
}

ZTransformAnim* BattleUIWidgetInfoController::transformAnim() {
    // Looked up on first use and kept, and looked up again if the animator has gone since.
    if (!m_ZTransformAnim) m_ZTransformAnim = ZTransformAnim::Of(gameObject());
    return m_ZTransformAnim.get();
}

NumInfoUi* BattleUIWidgetInfoController::AddNumInfo(int showNum, engine::Transform* refer,
                                                    engine::Vector3 offset, bool moveUp,
                                                    engine::Vector3 targetUVPos, bool follow,
                                                    WorldToUIPosFunc func) {
    NumInfoUi* pref = numInfoUiPref.get();
    if (!pref) return nullptr;
    // Without a parent of their own the labels go directly under this object.
    engine::Transform* parent = numInfoParent ? numInfoParent.get() : transform();
    engine::GameObject* go = engine::Instantiate(pref->gameObject(), parent);
    NumInfoUi* label = go ? go->GetComponent<NumInfoUi>() : nullptr;
    if (!label) return nullptr;
    // Start() switches the template off, so the copy is switched on explicitly.
    go->SetActive(true);
    label->Show(nullptr);
    label->Init(showNum, refer, std::move(func), offset, moveUp, targetUVPos, follow);
    // ScaleTo() is given only the final size, so the start size is set here: the label grows from
    // 0 to 1 within the 0.3 seconds of PopTime.
    go->transform()->SetLocalScale({0, 0, 0});
    if (ZTransformAnim* anim = transformAnim()) anim->ScaleTo(go->transform(), {1, 1, 1}, PopTime, nullptr);
    return label;
}

}  // namespace game
