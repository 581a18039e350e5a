/*
 * Tests how resource paths are normalised and how loading answers good and bad requests. The path
 * tests call pure string functions and need no engine, while the load test starts a harness on a
 * small asset folder. Both sides meet in the extension rule: a path is stripped of its extension
 * before the lookup, so callers may give either form.
 */
#include <string>

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "base/ResourceManager.h"
#include "harness/Harness.h"

using game::ResourceManager;

namespace {

engine::test::HarnessOptions AppAssets() {
    engine::test::HarnessOptions o;
    o.assetsDir = std::string(LS_SOURCE_DIR) + "/tests/app/assets";
    return o;
}

// Only a dot after the last slash starts an extension, and only the last such dot counts:
// "Data/a.b.json" loses ".json" alone, and the "v1.2" folder is left whole.
TEST(ResourcePaths, ExtensionIsRemovedOnlyAtTheEnd) {
    struct Case {
        const char* path;
        const char* expected;
    };
    const Case cases[] = {
        {"Data/Note.txt", "Data/Note"},
        {"Data/Note", "Data/Note"},
        {"Data/a.b.json", "Data/a.b"},
        {"Sound/old.wav/click.wav", "Sound/old.wav/click"},  // the folder keeps its name
        {"Roles/v1.2/Sound/hit", "Roles/v1.2/Sound/hit"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ResourceManager::RemoveExtension(c.path), c.expected);
    }
}

// "Assets" has to be a complete folder name, anywhere in the path. "UIAssets/Icon" contains the
// same letters before a slash but is an ordinary resource path, so a plain substring search would
// wrongly refuse it.
TEST(ResourcePaths, ProjectPathsAreRecognisedByFolder) {
    EXPECT_TRUE(ResourceManager::IsProjectPath("Assets/Resources/Data/Note"));
    EXPECT_TRUE(ResourceManager::IsProjectPath("/home/me/game/Assets/Data/Note.txt"));
    EXPECT_FALSE(ResourceManager::IsProjectPath("UIAssets/Icon"));
    EXPECT_FALSE(ResourceManager::IsProjectPath("Data/Note"));
}

// Whatever extension comes in, the result ends in ".wav", and a dot inside a folder name is not
// taken for one. Role numbers are padded to two digits but never cut: 7 gives "07", while 123
// stays "123".
TEST(ResourcePaths, AudioFolders) {
    struct Case {
        std::string actual;
        const char* expected;
    };
    const Case cases[] = {
        {ResourceManager::AudioPath("Music/pw_battle_01"), "Music/pw_battle_01.wav"},
        {ResourceManager::AudioPath("Music/pw_battle_01.mp3"), "Music/pw_battle_01.wav"},
        {ResourceManager::AudioPath("Music/v1.2/theme"), "Music/v1.2/theme.wav"},
        {ResourceManager::AudioPath("Music", "theme.ogg"), "Music/theme.wav"},
        {ResourceManager::UIAudioPath("sound_click_ui"), "Shared/UI/Sound/sound_click_ui.wav"},
        {ResourceManager::BattleSceneAudioPath("sound_slice"), "Scene/Battle/SceneSound/sound_slice.wav"},
        // Two-digit role folder; the folder's trailing slash does not double.
        {ResourceManager::PetSceneAudioPath(7, "sound_jump"), "Roles/07/Sound/sound_jump.wav"},
        {ResourceManager::PetSceneAudioPath(12, "a.wav"), "Roles/12/Sound/a.wav"},
        {ResourceManager::PetSceneAudioPath(123, "a"), "Roles/123/Sound/a.wav"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(ResourceLoad, WithOrWithoutExtensionAndTheRefusals) {
    engine::test::Harness h(AppAssets());
    auto* plain = ResourceManager::Load<engine::TextAsset>("Data/Note");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->text, "hello");
    // Comparing pointers shows that both spellings reach the same loaded object, not two equal
    // copies.
    EXPECT_EQ(ResourceManager::Load<engine::TextAsset>("Data/Note.txt"), plain);
    EXPECT_NE(ResourceManager::Load<engine::TextAsset>("UIAssets/Icon"), nullptr);
    EXPECT_TRUE(h.log().Errors().empty());

    struct Refusal {
        const char* path;
        bool usePool;
        const char* line;
    };
    const Refusal refusals[] = {
        {"Assets/Resources/Data/Note", false, "not a resource path: Assets/Resources/Data/Note"},
        {"Data/Note", true, "pooled loading is not provided"},
        {"Data/Missing.txt", false, "Load failed  filePath: Data/Missing"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.path);
        // Clearing the log makes each message come from its own row. "Data/Note" itself loads, as
        // shown above, so the second row is refused purely for asking for the pool. The third
        // message names the path with its extension already removed.
        h.log().Clear();
        EXPECT_EQ(ResourceManager::Load<engine::TextAsset>(r.path, r.usePool, false), nullptr);
        EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, r.line));
    }
}

}  // namespace
