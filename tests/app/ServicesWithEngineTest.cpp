// Loaders and services that sit on the renderer and the audio library.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "base/ResourceManager.h"
#include "base/ScreenshotHelper.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioInstall.h"
#include "engine/core/Application.h"
#include "engine/render/Font.h"
#include "engine/render/RenderInstall.h"
#include "harness/Harness.h"

using game::GameResourceManager;
using game::ResourceManager;

namespace {

// Both tests that load fonts pass these options. The screenshot test takes a plain Harness
// instead, which is why it runs without a renderer.
engine::test::HarnessOptions WithAudioAndRender() {
    engine::test::HarnessOptions o;
    o.install = [](engine::Engine& e) {
        engine::InstallAudio(e, true);
        engine::RegisterRenderTypes();
    };
    return o;
}

TEST(AssetLoaders, AudioClipsFontsAndIcons) {
    engine::test::Harness h(WithAudioAndRender());
    engine::AudioClip* click = ResourceManager::LoadAudio("Sound/Test/click");
    // This has to stop the test. With a null click, the two comparisons below would also hold for
    // two more failed loads.
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(ResourceManager::LoadAudio("Sound/Test/click.mp3"), click);  // any extension, same clip
    EXPECT_EQ(ResourceManager::LoadAudio("Sound/Test", "click"), click);
    // Checked before the failing loads below, which write errors to the same log.
    EXPECT_TRUE(h.log().Errors().empty());

    EXPECT_EQ(ResourceManager::LoadUIAudio("no_such_sound"), nullptr);
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error,
                                 "LoadAudio failed! path:Shared/UI/Sound/no_such_sound.wav"));
    // The id is padded to two digits in the path, so 3 is looked up under Roles/03.
    EXPECT_EQ(ResourceManager::LoadPetSceneAudio(3, "sound_jump"), nullptr);
    EXPECT_TRUE(
        h.log().Contains(engine::LogLevel::Error, "LoadAudio failed! path:Roles/03/Sound/sound_jump.wav"));

    for (const char* lang : {"CN", "EN", "TC"}) EXPECT_NE(ResourceManager::LoadFont(lang), nullptr) << lang;
    // Empties the log so that the check below can't be met by a message from the earlier loads.
    h.log().Clear();
    EXPECT_EQ(GameResourceManager::LoadSkinIcon(4), nullptr);
    EXPECT_TRUE(
        h.log().Contains(engine::LogLevel::Error, "Load failed  filePath: Scene/Home/UI/RoleIcons/4"));
}

TEST(Screenshots, NumberedFilesNextToTheAssetsFolder) {
    engine::test::Harness h;
    const std::string root = engine::test::MakeTempDir("ls-shots-");
    // The data path is static and outlives the harness. It is read before the change and put back
    // at the end, or later tests would look for assets in a removed directory.
    const std::string keep = engine::Application::dataPath();
    engine::Application::SetDataPath(root + "/assets");
    // The base name is built beside the data path, not inside it: root/assets gives
    // root/Screenshots/screenshot.
    EXPECT_EQ(game::ScreenshotHelper::BaseName(), root + "/Screenshots/screenshot");
    EXPECT_EQ(game::ScreenshotHelper::Capture(), root + "/Screenshots/screenshot_1.png");
    EXPECT_TRUE(std::filesystem::is_directory(root + "/Screenshots"));
    // Without a renderer no picture can be written, so the test puts the file there itself. With
    // screenshot_1.png on disk the next capture has to move on to 2.
    std::ofstream(root + "/Screenshots/screenshot_1.png") << "taken";
    EXPECT_EQ(game::ScreenshotHelper::Capture(), root + "/Screenshots/screenshot_2.png");
    // Headless: the renderer is absent and says so; nothing crashes.
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Warning, "screenshot_2.png"));
    engine::Application::SetDataPath(keep);
    engine::test::RemoveDir(root);
}

}  // namespace

#include "base/Localization.h"
#include "base/LocalizationText.h"
#include "engine/core/Prefs.h"
#include "engine/ui/Text.h"

namespace {

TEST(TemplateTexts, KeysFillTheTextAndFontsFollowTheLanguage) {
    // Localization keeps state outside the harness. Resetting first lets the CN preference below
    // take effect, and the reset at the end keeps this test's state from later ones.
    game::Localization::ResetForTests();
    engine::test::Harness h(WithAudioAndRender());
    engine::Prefs::SetString(game::Localization::LanguageType_Key, "CN");
    struct Case {
        const char* key;
        const char* shown;
    };
    // An unknown key and an empty key both leave the authored text as it was.
    const Case cases[] = {{"cancel", "取消"}, {"no_such_key", "authored"}, {"", "authored"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        engine::GameObject* go = engine::GameObject::Create("Label");
        // The object stays inactive while it is put together, so the text and the key are already
        // set when activation starts the components.
        go->SetActive(false);
        auto* text = go->AddComponent<engine::Text>();
        text->text = "authored";
        go->AddComponent<game::LocalizationText>()->key = c.key;
        go->AddComponent<game::TextFont>();
        go->SetActive(true);
        h.Step();
        EXPECT_EQ(text->text, c.shown);
        // Stops here on a missing font, since a null font would equal a failed LoadFont below.
        ASSERT_TRUE(text->font);
        EXPECT_EQ(text->font.get(), ResourceManager::LoadFont("CN"));
    }
    game::Localization::ResetForTests();
}

}  // namespace
