#pragma once
// What the battle HUD's panel asks of its display: the HUD's buttons.
namespace game {

class IBattleMainUI {
public:
    virtual ~IBattleMainUI() = default;
    virtual void OnClickGoBack() = 0;
    virtual void OnClickRestart() = 0;
    virtual void OnClickLevelList() = 0;
    virtual void OnClickAdSkipLevel() = 0;
    virtual void OnClickSetting() = 0;
};

}  // namespace game
