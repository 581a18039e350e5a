/*
 * Declares a tile that keeps its skin's id and unlock state together with two callbacks, leaving
 * its owner to decide what a click selects or confirms.
 */
#pragma once
// One skin of the skins screen: its icon, lock, price badge and selection mark.
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "screens/SkinVCData.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class SkinsItem : public engine::Behaviour {
    LS_COMPONENT(SkinsItem, engine::Behaviour)

    int Id = 0;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::GameObject> lockImg;
    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::GameObject> selectSign;
    engine::Ref<engine::GameObject> confirmBtn;

    bool unlock() const { return m_Unlock; }
    void Init(const SkinVCData& skin, std::function<void(SkinsItem*)> onSelect,
              std::function<void()> onConfirm);
    // Expects the data of the skin already shown, since Id is not changed.
    void UpdateSkin(const SkinVCData& skin);
    void SetSelected(bool selected);
    void OnClick();
    void OnClickConfirm();

    void VisitFields(engine::FieldVisitor& v) override;
    void Awake() override;

private:
    engine::GameObject* priceBadge() const;

    std::function<void(SkinsItem*)> m_OnClick;
    std::function<void()> m_OnConfirm;
    // Copied from the data by Init and UpdateSkin; SkinsListPanel reads it through unlock() to
    // show or hide the buy button.
    bool m_Unlock = false;
};

}  // namespace game
