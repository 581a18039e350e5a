/*
 * Gives sounds constants named for their use, so that callers need no resource strings of their
 * own. The strings go as they stand to the resource loaders: ButtonSFX passes btn_common to
 * ResourceManager::LoadUIAudio, and MGame passes battle_music to AudioController::PlayMusic, which
 * loads it by path. Being inline, each constant is one shared object however many source files
 * include the header.
 */
#pragma once
// The game's sound names (the resource name of each clip; an empty name is a sound the game
// does not have).
namespace game::Audio {

inline constexpr const char* sound_slice = "sound_slice";
inline constexpr const char* humanChildHunt = "";
// ButtonSFX falls back to this in Awake when its own clip is unset, so a new string here changes
// the click of the controls that set none.
inline constexpr const char* btn_common = "sound_click_ui";
inline constexpr const char* btn_big = "sound_button_click_ui";
inline constexpr const char* floatTips = "sfx_button_030";
inline constexpr const char* ui_pan = "ui_pan";
inline constexpr const char* ui_appear = "ui_appear";
inline constexpr const char* ui_scale = "ui_scale";
inline constexpr const char* num_add = "sound_grow_ui";
inline constexpr const char* get_reward = "sound_get_ui";
inline constexpr const char* dialog_bubble = "sound_bubble";
inline constexpr const char* scene_load = "sound_scene_load";
inline constexpr const char* ui_item_appear = "ui_item_appear";
inline constexpr const char* ui_slide = "ui_slide";
inline constexpr const char* ui_scale_disappear = "ui_scale_disappear";
inline constexpr const char* ui_icon_scale = "ui_icon_scale";
inline constexpr const char* sound_count_down = "sound_count_down";
inline constexpr const char* sound_go = "sound_go";
// Easily mixed up with num_add, which names another clip: num_add gives sound_grow_ui, addNum
// gives sound_yes_f.
inline constexpr const char* addNum = "sound_yes_f";
inline constexpr const char* damage = "sound_damage";
inline constexpr const char* guard = "sound_guard";
inline constexpr const char* item_appear = "sound_item_appear";
inline constexpr const char* item_get = "sound_item_get";
inline constexpr const char* sound_heal = "sound_heal";
inline constexpr const char* sound_add_skill = "sound_add_skill";
inline constexpr const char* sound_fury = "sound_fury";
inline constexpr const char* sound_giant = "sound_giant";
inline constexpr const char* sound_speed_up = "sound_speed_up";
inline constexpr const char* sound_skill_catch = "sound_skill_catch";
inline constexpr const char* sound_skill_charge = "sound_skill_charge";
inline constexpr const char* sound_win = "sound_win";
inline constexpr const char* sound_lose = "sound_lose";
inline constexpr const char* sound_hit = "sound_hit";
inline constexpr const char* sound_hit_ground = "sound_hit_ground";
// me_win and me_lose repeat the strings of sound_win and sound_lose, so a clip renamed for one
// pair must be renamed for the other too.
inline constexpr const char* me_win = "sound_win";
inline constexpr const char* me_lose = "sound_lose";
inline constexpr const char* attack = "";
inline constexpr const char* coin_disappear = "";
// The string has a capital S that the constant's name lacks.
inline constexpr const char* game_start = "game_Start";
inline constexpr const char* achieved = "achieved";
inline constexpr const char* sound_jump = "sound_jump";
inline constexpr const char* sound_pick_item = "sound_pick_item";
inline constexpr const char* sound_down = "sound_down";
inline constexpr const char* sound_fever = "sound_fever";
inline constexpr const char* sound_fail = "sound_fail";
inline constexpr const char* sound_attack = "sound_attack";

// The battle music.
inline constexpr const char* battle_music = "Music/pw_battle_01";

}  // namespace game::Audio
