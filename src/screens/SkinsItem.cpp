/*
 * Shows one skin as a clickable tile and hands its clicks to the callbacks given to Init. Awake
 * binds the clicks and Init fills in the skin; later, UpdateSkin and SetSelected change only the
 * lock, price badge and selection mark. The tile does not mark itself when clicked, but waits for
 * its owner to call SetSelected.
 */
#include "screens/SkinsItem.h"

#include "engine/core/Transform.h"
#include "engine/serialize/FieldVisitor.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/ScreenButtons.h"
#include "screens/SkinIcons.h"

namespace game {

void SkinsItem::VisitFields(engine::FieldVisitor& v) {
    engine::Behaviour::VisitFields(v);
    v.Field("Id", Id);
    v.Field("icon", icon);
    v.Field("lockImg", lockImg);
    v.Field("priceText", priceText);
    v.Field("selectSign", selectSign);
    v.Field("confirmBtn", confirmBtn);
}

void SkinsItem::Awake() {
    engine::Ref<SkinsItem> self = this;
    BindClick(gameObject(), "SkinsItem", [self] {
        if (self) self->OnClick();
    });
    if (confirmBtn)
        BindClick(confirmBtn.get(), "SkinsItem.confirmBtn", [self] {
            if (self) self->OnClickConfirm();
        });
}

// The badge is whatever object holds the price text, so hiding it also hides anything drawn around
// the number. Null when there is no text or the text has no parent.
engine::GameObject* SkinsItem::priceBadge() const {
    engine::Text* t = priceText.get();
    engine::Transform* parent = t ? t->transform()->parent() : nullptr;
    return parent ? parent->gameObject() : nullptr;
}

void SkinsItem::Init(const SkinVCData& skin, std::function<void(SkinsItem*)> onSelect,
                     std::function<void()> onConfirm) {
    m_OnClick = std::move(onSelect);
    m_OnConfirm = std::move(onConfirm);
    Id = skin.skinId;
    m_Unlock = skin.unlock;
    if (engine::Text* t = priceText.get()) t->text = std::to_string(skin.price);
    // An owned skin has nothing to pay either.
    SetShown(priceBadge(), skin.price > 0 && !skin.unlock);
    SetShown(lockImg.get(), !skin.unlock);
    if (engine::Image* i = icon.get()) {
        // Painted from the skin's own look; no icon artwork exists.
        if (engine::Sprite* sprite = SkinIcons::Get(skin.skinId)) {
            i->sprite = sprite;
            // White tint, so the icon keeps the colours it was painted with.
            i->color = {1, 1, 1, 1};
        }
    }
}

// Hides the badge whatever the data says, which fits a skin just bought; Id, icon and price text
// stay as Init set them.
void SkinsItem::UpdateSkin(const SkinVCData& skin) {
    m_Unlock = skin.unlock;
    SetShown(lockImg.get(), !skin.unlock);
    SetShown(priceBadge(), false);
}

void SkinsItem::SetSelected(bool selected) {
    SetShown(selectSign.get(), selected);
}

void SkinsItem::OnClick() {
    if (m_OnClick) m_OnClick(this);
}

void SkinsItem::OnClickConfirm() {
    if (m_OnConfirm) m_OnConfirm();
}

}  // namespace game
