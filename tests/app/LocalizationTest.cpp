/*
 * Covers the choice of language, the text tables behind it, and the conversion of version and
 * build numbers. The localization tests set a stored preference and a device language, then ask
 * the shared instance for text; because that instance keeps the table it loaded, they reset it
 * whenever a new choice should take effect. The shipped tables are also compared with each other
 * for matching keys. The build tests are mostly tables of strings with the expected number, label
 * and error state, followed by reads of the real resource and of a missing one.
 */
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "base/AppBuildInfo.h"
#include "base/Localization.h"
#include "engine/core/Application.h"
#include "engine/core/Prefs.h"
#include "engine/resources/Resources.h"
#include "harness/Harness.h"

using engine::SystemLanguage;
using game::LanguageType;
using game::Localization;

namespace {

class LocalizationRun : public ::testing::Test {
protected:
    // The instance is static and would carry its loaded table from one test into the next, so it
    // is dropped on both sides of each test.
    void SetUp() override { Localization::ResetForTests(); }
    void TearDown() override {
        Localization::ResetForTests();
        // An empty optional removes the forced device language, which is static as well.
        engine::Application::SetSystemLanguageForTests(std::nullopt);
    }
    engine::test::Harness h;
};

TEST_F(LocalizationRun, StoredChoiceElseDeviceLanguagePicksTheTable) {
    struct Case {
        const char* stored;  // nullptr: nothing stored
        SystemLanguage device;
        LanguageType expected;
        const char* prompt;
    };
    const Case cases[] = {
        {nullptr, SystemLanguage::ChineseTraditional, LanguageType::TC, "提示"},
        {nullptr, SystemLanguage::Chinese, LanguageType::CN, "提示"},
        {nullptr, SystemLanguage::ChineseSimplified, LanguageType::CN, "提示"},
        {nullptr, SystemLanguage::German, LanguageType::EN, "Notice"},
        {"EN", SystemLanguage::ChineseSimplified, LanguageType::EN, "Notice"},
        {"TC", SystemLanguage::English, LanguageType::TC, "提示"},
        // Not a language name: the device decides.
        {"Klingon", SystemLanguage::ChineseTraditional, LanguageType::TC, "提示"},
        {"", SystemLanguage::English, LanguageType::EN, "Notice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored ? c.stored : "(none)") + " / " +
                     engine::SystemLanguageName(c.device));
        // Each round needs all three steps: dropping the loaded table, deleting the key so that
        // the previous round's choice does not win, and setting the device. The key is deleted
        // even when a value follows, which keeps "nothing stored" distinct from a stored empty
        // string.
        Localization::ResetForTests();
        engine::Prefs::DeleteKey(Localization::LanguageType_Key);
        if (c.stored) engine::Prefs::SetString(Localization::LanguageType_Key, c.stored);
        engine::Application::SetSystemLanguageForTests(c.device);
        EXPECT_EQ(Localization::language(), c.expected);
        EXPECT_EQ(Localization::instance().loadedLanguage(), c.expected);
        EXPECT_EQ(Localization::instance().GetValue("prompt"), c.prompt);
    }
    EXPECT_TRUE(h.log().Errors().empty());
}

TEST_F(LocalizationRun, AChangedLanguageIsStoredButTheLoadedTableStays) {
    engine::Application::SetSystemLanguageForTests(SystemLanguage::English);
    EXPECT_EQ(Localization::instance().GetValue("confirm"), "OK");
    // This stores the choice but leaves the loaded table alone, so texts already on screen and
    // those fetched later stay in one language until the next start.
    Localization::SetLanguage(LanguageType::TC);
    EXPECT_EQ(engine::Prefs::GetString(Localization::LanguageType_Key), "TC");
    EXPECT_EQ(Localization::instance().GetValue("confirm"), "OK");
    Localization::ResetForTests();  // the next start
    EXPECT_EQ(Localization::instance().GetValue("confirm"), "確定");
}

TEST_F(LocalizationRun, MissingKeyAnswersInvalidKeyAndLogs) {
    // The flag starts as true so that the failed lookup must actively set it to false; the later
    // successful lookup must set it back to true.
    bool get = true;
    EXPECT_EQ(Localization::instance().GetValue("no_such_key", get), "Invalid key:no_such_key");
    EXPECT_FALSE(get);
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, "找不到语言值：no_such_key"));
    Localization::instance().GetValue("prompt", get);
    EXPECT_TRUE(get);
}

TEST_F(LocalizationRun, BackslashNBecomesALineBreak) {
    engine::Application::SetSystemLanguageForTests(SystemLanguage::English);
    const std::string text = Localization::instance().GetValue("setting_panel_restart_content");
    // The expected text holds a real newline character, not a backslash followed by the letter n.
    EXPECT_EQ(text, "The new language is used the next time the game starts.\nPlease restart the game.");
}

TEST_F(LocalizationRun, EveryTableHoldsEveryKeyTheGameAsksFor) {
    const std::set<std::string> keys{
        "prompt",       "cancel",          "confirm", "news",       "setting_panel_restart_content",
        "ad_not_ready", "coin_not_enough", "claim",   "level_title"};
    std::set<std::string> firstKeys;
    for (const char* lang : {"CN", "EN", "TC"}) {
        SCOPED_TRACE(lang);
        auto* text =
            engine::Resources::Load<engine::TextAsset>(std::string("Data/Shared/Localization/") + lang);
        ASSERT_NE(text, nullptr);
        auto table = Localization::ParseTable(text->text, lang);
        std::set<std::string> present;
        for (auto& [k, v] : table) {
            present.insert(k);
            EXPECT_FALSE(v.empty()) << k;
        }
        for (const auto& k : keys) EXPECT_TRUE(present.count(k)) << k;
        // The tables agree on their keys, so no language falls back to "Invalid key:".
        if (firstKeys.empty()) firstKeys = present;
        // The first table read, CN, becomes the reference, so its own round compares it with
        // itself. EN and TC must then match it in both directions: an extra key fails just as a
        // missing one does.
        EXPECT_EQ(present, firstKeys);
        // These two texts carry a {0} slot, and a translation that lost it would have nowhere to
        // put the value. Should the key itself be absent, the lookup yields an empty string and
        // the check still fails.
        EXPECT_NE(table["claim"].find("{0}"), std::string::npos);
        EXPECT_NE(table["level_title"].find("{0}"), std::string::npos);
    }
    EXPECT_TRUE(h.log().Errors().empty());
}

// Damage inside one entry costs only that entry: with "b" holding a number, "a" survives and the
// size is 1. When the text does not parse, or its top level is an array, the result is empty. Both
// situations log an error.
TEST(LocalizationTable, BadContentIsReportedAndKeepsWhatIsValid) {
    struct Case {
        const char* json;
        size_t entries;
        bool error;
    };
    const Case cases[] = {
        {R"({"a": "x", "b": "y"})", 2, false},
        {R"({"a": "x", "b": 3})", 1, true},
        {R"(["a", "b"])", 0, true},
        {R"({"a": "x")", 0, true},
        {"", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // A new capture for each case keeps an error from an earlier row from counting in this
        // one.
        engine::LogCapture log;
        EXPECT_EQ(Localization::ParseTable(c.json, "test").size(), c.entries);
        EXPECT_EQ(log.Count(engine::LogLevel::Error) > 0, c.error);
    }
}

engine::test::HarnessOptions WithoutTables() {
    engine::test::HarnessOptions o;
    o.assetsDir = std::string(LS_SOURCE_DIR) + "/tests/app/assets";
    return o;
}

TEST(LocalizationMissingFile, LeavesTheDictionaryEmpty) {
    // The reset comes before the harness starts, so that a table loaded by an earlier test cannot
    // hide the missing file.
    Localization::ResetForTests();
    engine::test::Harness h(WithoutTables());
    engine::Application::SetSystemLanguageForTests(SystemLanguage::English);
    EXPECT_EQ(Localization::instance().GetValue("prompt"), "Invalid key:prompt");
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, "cannot find localization data file：EN"));
    Localization::ResetForTests();
    engine::Application::SetSystemLanguageForTests(std::nullopt);
}

using game::AppBuildInfo;
using game::BuildType;

// Each dot multiplies what has been read by 1000 and the next part is added: "1.2.3" gives 1 *
// 1000000 + 2 * 1000 + 3 = 1002003. Shorter versions are not padded, so "2.5" is 2005 and "10" is
// just 10, and an empty part counts as 0. Versions therefore compare correctly as numbers only
// when they have the same number of parts.
TEST(BuildInfo, VersionNumbers) {
    struct Case {
        const char* version;
        int number;
        bool error;
    };
    const Case cases[] = {
        {"1.2.3", 1002003, false},
        {"0.1.0", 1000, false},
        {"10", 10, false},
        {"2.5", 2005, false},
        {"1..3", 1000003, false},
        {"v1.2.3-beta", 1002003, false},  // only digits and dots are read
        {"1.2.3.4", 1002003, true},       // reading stops at the third dot
        {"1.2345.6", 0, true},            // a part of more than 3 digits
        {"", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        engine::LogCapture log;
        EXPECT_EQ(AppBuildInfo::VersionNumber(c.version), c.number);
        EXPECT_EQ(log.Count(engine::LogLevel::Error) > 0, c.error);
    }
    // The way back splits by thousands: 1002003 becomes 1, 2 and 3, printed with at least two
    // digits in the middle and three at the end. Input that isn't a plain number, or is too large
    // for an int, gives an empty string.
    EXPECT_EQ(AppBuildInfo::ParseAppVersion("1002003"), "1.02.003");
    EXPECT_EQ(AppBuildInfo::ParseAppVersion("123045678"), "123.45.678");
    EXPECT_EQ(AppBuildInfo::ParseAppVersion("7"), "0.00.007");
    engine::LogCapture log;
    EXPECT_EQ(AppBuildInfo::ParseAppVersion("1.2.3"), "");
    EXPECT_EQ(AppBuildInfo::ParseAppVersion("99999999999"), "");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "version parse error,appVersionStr:1.2.3"));
}

// The number follows the colon, and its last digit is the build type: 0 Alpha, 1 Beta, 2 RC, 3
// release without a suffix. The label is the remaining digits plus that suffix, so 210305141 reads
// "21030514.Beta". An unknown digit such as 7 is labelled Alpha, yet IsAlphaText answers false for
// it. Text without a usable number gives 0, the fixed fallback label and true for alpha.
TEST(BuildInfo, BuildNumberStrings) {
    struct Case {
        const char* text;
        int number;
        const char* label;
        bool alpha;
    };
    const Case cases[] = {
        {"lightstroke:210305140", 210305140, "21030514.Alpha", true},
        {"x: 210305141 \n", 210305141, "21030514.Beta", false},
        {"x:210305142", 210305142, "21030514.RC", false},
        {"x:210305143", 210305143, "21030514", false},
        {"x:210305147", 210305147, "21030514.Alpha", false},  // an unknown type digit
        {"no colon", 0, "1906170", true},
        {"x:12ab", 0, "1906170", true},
        {"x:99999999999", 0, "9999999999.Alpha", false},  // too large for a number, the label still reads
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        engine::LogCapture log;
        EXPECT_EQ(AppBuildInfo::BuildNumberOf(c.text), c.number);
        EXPECT_EQ(AppBuildInfo::BuildStringOf(c.text), c.label);
        EXPECT_EQ(AppBuildInfo::IsAlphaText(c.text), c.alpha);
    }
    engine::LogCapture log;
    AppBuildInfo::BuildStringOf("x:210305147");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "未定义的buildType,value:7"));
}

TEST(BuildInfo, BuildFromLocalTime) {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so this is 5 March 2021, 14 o'clock. Two
    // digits each for year, month, day and hour give 21030514, and the type digit is appended:
    // 210305141 for Beta.
    t.tm_year = 2021 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 14;
    EXPECT_EQ(AppBuildInfo::BuildAt(BuildType::Beta, t), 210305141);
    EXPECT_EQ(AppBuildInfo::BuildAt(BuildType::Release, t), 210305143);
    // GetBuild takes no time argument, so the test checks only what does not depend on the date:
    // the type digit at the end and the eight digits before it.
    EXPECT_EQ(std::to_string(AppBuildInfo::GetBuild(BuildType::RC)).back(), '2');
    EXPECT_EQ(AppBuildInfo::GetBuildStrWithoutBuildType(BuildType::RC).size(), 8u);
}

TEST(BuildInfo, TheShippedResourceReads) {
    engine::test::Harness h;
    EXPECT_GT(AppBuildInfo::buildNumber(), 0);
    EXPECT_EQ(AppBuildInfo::GetVersionDesc(), "ver:" + engine::Application::version());
    EXPECT_EQ(AppBuildInfo::appVersion(), AppBuildInfo::VersionNumber(engine::Application::version()));
    EXPECT_TRUE(h.log().Errors().empty());
}

// With no resource to read, the results match those for unreadable text: 0, the fallback label and
// alpha. Code that switches on alpha must expect this.
TEST(BuildInfo, AMissingResourceGivesZeroAndTheFallbackLabel) {
    engine::test::Harness h(WithoutTables());
    EXPECT_EQ(AppBuildInfo::buildNumber(), 0);
    EXPECT_EQ(AppBuildInfo::appBuildString(), "1906170");
    EXPECT_TRUE(AppBuildInfo::IsAlpha());
    EXPECT_FALSE(h.log().Errors().empty());
}

}  // namespace
