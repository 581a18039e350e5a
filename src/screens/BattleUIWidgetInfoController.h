#pragma once
// The HUD's rising numbers: each one a new label from the template, popped in with a scale.
#include "screens/BattleInfoUI.h"
#include "screens/BattleWidgetInfoController.h"

namespace game {

class BattleMainUI;
class NumInfoUi;
class ZTransformAnim;

class BattleUIWidgetInfoController : public BattleWidgetInfoController {
    LS_COMPONENT(BattleUIWidgetInfoController, BattleWidgetInfoController)

    static constexpr float PopTime = 0.3f;

    engine::Ref<engine::Transform> numInfoParent;
    engine::Ref<NumInfoUi> numInfoUiPref;

    BattleMainUI* battleUI() const;
    ZTransformAnim* transformAnim();

    NumInfoUi* AddNumInfo(int showNum, engine::Transform* refer, engine::Vector3 offset, bool moveUp,
                          engine::Vector3 targetUVPos, bool follow, WorldToUIPosFunc func);

    void VisitFields(engine::FieldVisitor& v) override;
    void Start() override;

private:
    engine::Ref<ZTransformAnim> m_ZTransformAnim;
};

}  // namespace game
