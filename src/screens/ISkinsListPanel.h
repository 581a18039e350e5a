#pragma once
// The skins panel's listener.
namespace game {

class ISkinsListPanel {
public:
    virtual ~ISkinsListPanel() = default;
    virtual void OnSelectSkin(int skinId) = 0;
    virtual void OnConfirm() = 0;
    virtual void OnBuy() = 0;
};

}  // namespace game
