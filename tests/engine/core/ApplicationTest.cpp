/*
 * Tests the process-wide settings in Application: system language, data folders, product name,
 * frame rate and quit flag. Since that state is static and partly derived from environment
 * variables, each fixture test changes the variables through ScopedEnv and ends with
 * ResetForTests, so that the order of tests does not matter. The locale table needs neither and
 * calls the mapping function directly.
 */
#include <cstdlib>
#include <map>
#include <optional>

#include "TempFolder.h"
#include "TestPaths.h"
#include "engine/core/Application.h"

namespace {

using engine::Application;
using engine::SystemLanguage;

// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
public:
    // Changes a variable, or removes it when value is null. The old value is stored on the first
    // call for a name only; a later call would otherwise save the test's own value as the one to
    // restore.
    void Set(const char* name, const char* value) {
        if (!m_Saved.count(name)) {
            const char* old = std::getenv(name);
            // Copied into a string before the change, because setenv and unsetenv may invalidate
            // the pointer from getenv. An empty optional means the variable did not exist, which
            // is different from being empty.
            m_Saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        for (auto& [name, value] : m_Saved) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

private:
    // Variable name to the value it had before the test touched it.
    std::map<std::string, std::optional<std::string>> m_Saved;
};

class ApplicationTest : public lstest::TempFolderTest {
protected:
    // Runs while the test's variables are still in place; env restores them later, when the
    // fixture object is destroyed.
    void TearDown() override {
        Application::ResetForTests();
        lstest::TempFolderTest::TearDown();
    }
    ScopedEnv env;
};

TEST(SystemLanguageFromLocale, MapsLocaleNames) {
    struct Case {
        const char* locale;
        SystemLanguage language;
    };
    // For Chinese the region or script picks the variant: CN, SG and Hans are simplified; TW, HK,
    // MO and Hant are traditional; a bare zh stays general. Elsewhere the language part decides,
    // so fr_CA is French. Encodings after a dot and modifiers after @ have no effect, and neither
    // does letter case, as ZH_tw shows.
    const Case cases[] = {
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        {"zh_SG", SystemLanguage::ChineseSimplified},
        {"zh-Hans", SystemLanguage::ChineseSimplified},
        {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
        {"zh_HK.Big5-HKSCS", SystemLanguage::ChineseTraditional},
        {"zh_MO", SystemLanguage::ChineseTraditional},
        {"zh-Hant-HK", SystemLanguage::ChineseTraditional},
        {"ZH_tw", SystemLanguage::ChineseTraditional},
        {"zh", SystemLanguage::Chinese},
        {"zh.UTF-8", SystemLanguage::Chinese},
        {"en_US.UTF-8", SystemLanguage::English},
        {"en_GB", SystemLanguage::English},
        {"C", SystemLanguage::English},
        {"C.UTF-8", SystemLanguage::English},
        {"POSIX", SystemLanguage::English},
        {"ja_JP.eucJP", SystemLanguage::Japanese},
        {"ko_KR", SystemLanguage::Korean},
        {"fr_CA", SystemLanguage::French},
        {"de_DE@euro", SystemLanguage::German},
        {"es_MX.UTF-8", SystemLanguage::Spanish},
        {"ru_RU.KOI8-R", SystemLanguage::Russian},
        {"pt_BR", SystemLanguage::Portuguese},
        {"nb_NO", SystemLanguage::Norwegian},
        {"iw_IL", SystemLanguage::Hebrew},
        {"xx_YY", SystemLanguage::Unknown},
        {"", SystemLanguage::Unknown},
        {"_", SystemLanguage::Unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::SystemLanguageFromLocale(c.locale), c.language)
            << "'" << c.locale << "' gave "
            << engine::SystemLanguageName(engine::SystemLanguageFromLocale(c.locale));
}

TEST_F(ApplicationTest, SystemLanguageComesFromTheFirstSetLocaleVariable) {
    // An empty variable counts as not set, so the search moves on to LC_MESSAGES, which in turn
    // wins over LANG.
    env.Set("LC_ALL", "");
    env.Set("LC_MESSAGES", "ja_JP.UTF-8");
    env.Set("LANG", "en_US.UTF-8");
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::Japanese);
    // The new value shows at once, so the language must not be cached between calls.
    env.Set("LC_ALL", "zh_TW.UTF-8");
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::ChineseTraditional);
    env.Set("LC_ALL", nullptr);
    env.Set("LC_MESSAGES", nullptr);
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::English);
    // With no variable left the answer is Unknown, although the locale name "C" maps to English.
    env.Set("LANG", nullptr);
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::Unknown);

    // A language set this way wins over the environment until std::nullopt removes it.
    Application::SetSystemLanguageForTests(SystemLanguage::Korean);
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::Korean);
    Application::SetSystemLanguageForTests(std::nullopt);
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::Unknown);
}

TEST_F(ApplicationTest, DefaultPersistentFolderFollowsXdgAndTheProductNameAndIsCreated) {
    env.Set("XDG_DATA_HOME", (dir + "/xdg").c_str());
    // An empty path asks for the default folder, which is worked out from the environment and the
    // product name.
    Application::SetPersistentDataPath("");
    EXPECT_EQ(Application::persistentDataPath(), dir + "/xdg/Game");
    Application::SetProductName("Trial Run");
    // Asked for again so that the default is built with the new product name.
    Application::SetPersistentDataPath("");
    EXPECT_EQ(Application::persistentDataPath(), dir + "/xdg/Trial Run");
    EXPECT_TRUE(lstest::fs::is_directory(dir + "/xdg/Trial Run"));

    // A relative XDG_DATA_HOME is invalid and ignored.
    env.Set("XDG_DATA_HOME", "relative/path");
    // Stands in for the rejected XDG_DATA_HOME, with .local/share added below it.
    env.Set("HOME", (dir + "/home").c_str());
    Application::SetPersistentDataPath("");
    EXPECT_EQ(Application::persistentDataPath(), dir + "/home/.local/share/Trial Run");
    EXPECT_TRUE(lstest::fs::is_directory(dir + "/home/.local/share/Trial Run"));
    Application::ResetForTests();
    EXPECT_EQ(Application::productName(), "Game");

    // A path given explicitly is used as it is, without the product name, and its missing parent
    // folders are created too.
    Application::SetPersistentDataPath(dir + "/set/by/platform");
    EXPECT_EQ(Application::persistentDataPath(), dir + "/set/by/platform");
    EXPECT_TRUE(lstest::fs::is_directory(dir + "/set/by/platform"));
}

TEST_F(ApplicationTest, DataPathDefaultsToTheSourceAssetsUnlessSet) {
    Application::SetDataPath("");
    // LS_SOURCE_DIR is a string literal, so the compiler joins it with "/assets".
    EXPECT_EQ(Application::dataPath(), LS_SOURCE_DIR "/assets");
    Application::SetDataPath(dir);
    EXPECT_EQ(Application::dataPath(), dir);
    Application::SetDataPath("");
}

TEST_F(ApplicationTest, StartStateAndResetForTests) {
    // These start values hold only if earlier tests left nothing behind, which is what the reset
    // in TearDown is for.
    EXPECT_EQ(Application::targetFrameRate(), -1);
    EXPECT_EQ(Application::sleepTimeout(), engine::SleepTimeout::SystemSetting);
    EXPECT_FALSE(Application::isQuitting());
    EXPECT_TRUE(Application::isFocused());
    EXPECT_FALSE(Application::isPaused());
    EXPECT_EQ(Application::productName(), "Game");
    EXPECT_FALSE(Application::version().empty());
    EXPECT_EQ(Application::platform(), engine::RuntimePlatform::LinuxPlayer);
    EXPECT_FALSE(Application::isMobilePlatform());

    Application::SetTargetFrameRate(60);
    Application::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
    // Only records the request: the process runs on, and the reset below can take it back.
    Application::Quit();
    EXPECT_TRUE(Application::isQuitting());
    Application::ResetForTests();
    EXPECT_FALSE(Application::isQuitting());
    EXPECT_EQ(Application::targetFrameRate(), -1);
}

}  // namespace
