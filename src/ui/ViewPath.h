/*
 * Names panel, cover and toast resources as string constants that are fixed at compile time.
 */
#pragma once
// Resource paths of the screens' panels.
namespace game {

// Static constexpr members are implicitly inline since C++17, so a new path needs a line here and
// no definition in a source file.
struct ViewPath {
    static constexpr const char* BattlePanel = "Scene/Battle/UI/BattleUI/BattleUI";
    static constexpr const char* ResultPanel = "Scene/Result/UI/ResultPanel/ResultPanel";
    static constexpr const char* MapListPanel = "Scene/Battle/UI/MapListPanel";
    static constexpr const char* skinsListPanel = "Scene/Home/UI/SkinsListPanel";
    static constexpr const char* SettingPanel = "Scene/Home/UI/SettingPanel/SettingPanel";
    static constexpr const char* NoticePanel = "Scene/Common/UI/NoticePanel";
    static constexpr const char* LaunchPanel = "Scene/Launch/LaunchPanel";
    // The screen-change cover of a level's navigation stack.
    static constexpr const char* MainSceneUIChangeAnim = "Scene/Common/UI/MainSceneUIChangeAnim";
    static constexpr const char* ToastTips = "Scene/Common/UI/ToastTips";
};

}  // namespace game
