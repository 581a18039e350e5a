#pragma once
// A floating label of the battle HUD: it follows a point of a 3D object, placed through a
// function from world points to UI points.
#include <functional>

#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "ui/ShowHideObject.h"

namespace game {

// From a world point and an offset to a world point of the UI camera.
using WorldToUIPosFunc = std::function<engine::Vector3(engine::Vector3 worldPos, engine::Vector3 offset)>;

class BattleInfoUI : public AlphaShowHideUI {
    LS_COMPONENT(BattleInfoUI, AlphaShowHideUI)

    virtual void Init(engine::Transform* refer, WorldToUIPosFunc worldToUIPosFunc, engine::Vector3 offset);
    engine::Transform* reference() const { return m_Reference.get(); }

    void Update() override;

protected:
    engine::Vector3 m_Offset;
    engine::Ref<engine::Transform> m_Reference;
    WorldToUIPosFunc m_WorldToUIPosFunc;
};

}  // namespace game
