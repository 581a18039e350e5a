/*
 * Exercises the preferences store through its full cycle: values set in memory, saved to a JSON
 * file, and read back after a simulated restart. Prefs is global state, so the fixture's Restart
 * drops what is in memory and loads again, which leaves only what reached the disk. Many tests
 * damage or replace the file between those two steps, then check which values survive, what is
 * logged and whether the bad file was set aside.
 */
#include <cfloat>
#include <climits>
#include <cmath>

#include <nlohmann/json.hpp>

#include "TempFolder.h"
#include "engine/core/Debug.h"
#include "engine/core/Prefs.h"

namespace {

using engine::LogLevel;
using engine::Prefs;
using lstest::ReadText;
using lstest::WriteText;
using Json = nlohmann::json;

class PrefsTest : public lstest::TempFolderTest {
protected:
    // What the next start of the game sees.
    static void Restart() {
        // The reset has to come first, so that what is read afterwards comes from the file and not
        // from values still in memory.
        Prefs::ResetForTests();
        Prefs::Load();
    }

    // Lists the files in the test folder whose names mark them as set-aside copies of the
    // preferences file. An empty list means that loading found no damage.
    std::vector<std::string> CorruptCopies() const {
        std::vector<std::string> out;
        for (const auto& e : lstest::fs::directory_iterator(dir)) {
            if (lstest::IsCorruptCopyName(e.path().string(), prefsFile())) out.push_back(e.path().string());
        }
        return out;
    }
};

TEST_F(PrefsTest, ValuesSurviveARestartOnlyOnceSaved) {
    Prefs::SetInt("CurLevel", 3);
    Prefs::SetFloat("Volume", 0.25f);
    Prefs::SetString("Name", "Ann");
    EXPECT_EQ(Prefs::filePath(), prefsFile());
    ASSERT_TRUE(Prefs::Save());

    Prefs::SetInt("CurLevel", 4);  // not saved: lost at the restart
    Restart();
    EXPECT_EQ(Prefs::GetInt("CurLevel"), 3);
    EXPECT_EQ(Prefs::GetFloat("Volume"), 0.25f);
    EXPECT_EQ(Prefs::GetString("Name"), "Ann");

    // The file format other tools rely on.
    Json doc = Json::parse(*ReadText(prefsFile()));
    // Each value is stored as an object whose single key names its type. 0.25 is exact in both
    // float and double, so it can be compared without a tolerance.
    EXPECT_EQ(doc["version"], 1);
    EXPECT_EQ(doc["values"]["CurLevel"], Json({{"int", 3}}));
    EXPECT_EQ(doc["values"]["Volume"], Json({{"float", 0.25}}));
    EXPECT_EQ(doc["values"]["Name"], Json({{"string", "Ann"}}));
}

TEST_F(PrefsTest, ReloadDropsUnsavedChanges) {
    Prefs::SetInt("CurLevel", 2);
    ASSERT_TRUE(Prefs::Save());
    Prefs::SetInt("CurLevel", 9);
    Prefs::SetInt("Extra", 1);
    // Both kinds of unsaved change must go: the overwritten value returns to 2 and the new key
    // disappears.
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("CurLevel"), 2);
    EXPECT_FALSE(Prefs::HasKey("Extra"));
}

TEST_F(PrefsTest, ReadingAKeyAsAnotherTypeAnswersTheDefault) {
    Prefs::SetInt("i", 7);
    Prefs::SetFloat("f", 1.5f);
    Prefs::SetString("s", "12");
    // Each pass ends with a save and a restart, so the second one checks the same answers on
    // values read back from disk. Nothing is converted: the text "12" does not answer as the
    // integer 12.
    for (int pass = 0; pass < 2; ++pass) {  // in memory, then from the file
        SCOPED_TRACE(pass == 0 ? "in memory" : "after restart");
        EXPECT_EQ(Prefs::GetFloat("i", -1.0f), -1.0f);
        EXPECT_EQ(Prefs::GetString("i", "d"), "d");
        EXPECT_EQ(Prefs::GetInt("f", -1), -1);
        EXPECT_EQ(Prefs::GetString("f", "d"), "d");
        EXPECT_EQ(Prefs::GetInt("s", -1), -1);
        EXPECT_EQ(Prefs::GetFloat("s", -1.0f), -1.0f);
        EXPECT_EQ(Prefs::GetInt("missing", 5), 5);
        EXPECT_EQ(Prefs::GetInt("i", 5), 7);
        ASSERT_TRUE(Prefs::Save());
        Restart();
    }
    // Setting another type replaces the value and its type.
    Prefs::SetString("i", "now text");
    EXPECT_EQ(Prefs::GetInt("i", -1), -1);
    EXPECT_EQ(Prefs::GetString("i"), "now text");
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAllPersist) {
    Prefs::SetInt("a", 1);
    Prefs::SetInt("b", 2);
    Prefs::SetInt("c", 3);
    Prefs::DeleteKey("b");
    // Deleting a key that does not exist must do no harm.
    Prefs::DeleteKey("never-there");
    EXPECT_TRUE(Prefs::HasKey("a"));
    EXPECT_FALSE(Prefs::HasKey("b"));
    ASSERT_TRUE(Prefs::Save());
    Restart();
    EXPECT_TRUE(Prefs::HasKey("a"));
    EXPECT_FALSE(Prefs::HasKey("b"));
    EXPECT_EQ(Prefs::GetInt("b", -1), -1);

    // Like any other change, this reaches the file only through the Save that follows.
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("a"));
    ASSERT_TRUE(Prefs::Save());
    Restart();
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_FALSE(Prefs::HasKey("c"));
}

TEST_F(PrefsTest, CrashBetweenWriteAndRenameKeepsTheLastSave) {
    Prefs::SetInt("CurLevel", 3);
    ASSERT_TRUE(Prefs::Save());

    // Runs in a child process because the hook ends the process on the spot. _exit skips the usual
    // exit handlers, much as a sudden kill would.
    int code = lstest::RunInChild([] {
        engine::SetAtomicWriteFaultHook([](engine::AtomicWriteStage s) {
            if (s == engine::AtomicWriteStage::BeforeRename) ::_exit(42);
        });
        Prefs::SetInt("CurLevel", 4);
        Prefs::Save();
    });
    // The code 42 proves that the save got as far as the rename; otherwise the checks below would
    // pass without testing anything.
    ASSERT_EQ(code, 42);

    engine::LogCapture log;
    Restart();
    EXPECT_EQ(Prefs::GetInt("CurLevel"), 3);
    // The main file was not touched, so the restart must not treat the interrupted save as damage.
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_TRUE(CorruptCopies().empty());
}

// Each way a file gets damaged on a phone: cut short, zeroed, replaced by other data.
struct Damage {
    const char* name;
    std::string text;
    // gtest finds this function when it prints a parameter, and so shows the name instead of raw
    // bytes.
    friend void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }
};

class PrefsDamage : public PrefsTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(PrefsDamage, FileIsSetAsideAndTheBackupRestored) {
    Prefs::SetInt("CurLevel", 1);
    ASSERT_TRUE(Prefs::Save());
    Prefs::SetInt("CurLevel", 2);
    ASSERT_TRUE(Prefs::Save());  // the backup now holds CurLevel 1
    WriteText(prefsFile(), GetParam().text);

    engine::LogCapture log;
    Restart();
    // Recovery costs the latest save: 2 was only in the damaged file, so the value goes back to 1.
    EXPECT_EQ(Prefs::GetInt("CurLevel"), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "prefs.json"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "recovered from its backup"));
    auto copies = CorruptCopies();
    ASSERT_EQ(copies.size(), 1u);
    // The copy must keep the damaged bytes exactly as they were found.
    EXPECT_EQ(ReadText(copies[0]), GetParam().text);

    // The restored file is good on its own: the next start needs no recovery.
    log.Clear();
    Restart();
    EXPECT_EQ(Prefs::GetInt("CurLevel"), 1);
    EXPECT_EQ(log.lines().size(), 0u);
}

// Some rows are not JSON at all, others are valid JSON of the wrong shape; both must count as
// damage to the whole file. The last argument turns each row's name into the test's suffix, so
// names must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PrefsDamage,
    ::testing::Values(Damage{"CutShort", R"({"version":1,"values":{"CurLevel":{"in)"}, Damage{"Empty", ""},
                      Damage{"Zeroed", std::string(64, '\0')}, Damage{"NotAnObject", "[1,2,3]"},
                      Damage{"ValuesNotAnObject", R"({"version":1,"values":[1]})"},
                      Damage{"VersionNotANumber", R"({"version":"one","values":{}})"},
                      Damage{"InvalidUtf8", "{\"version\":1,\"values\":{\"k\":{\"string\":\"\xff\xfe\"}}}"},
                      Damage{"Binary", "\x89PNG\r\n\x1a\n\x00\x00"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsTest, DamagedFileWithoutGoodCopyStartsEmptyAndCanSaveAgain) {
    WriteText(prefsFile(), "{ not json");
    // The backup is spoiled too, which leaves nothing to recover from.
    WriteText(prefsFile() + ".bak", "{ also not json");
    engine::LogCapture log;
    Restart();
    EXPECT_FALSE(Prefs::HasKey("CurLevel"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "prefs.json"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "data is lost"));
    EXPECT_EQ(CorruptCopies().size(), 1u);

    // The store must remain usable after the loss, with the new save replacing the bad file.
    Prefs::SetInt("CurLevel", 5);
    ASSERT_TRUE(Prefs::Save());
    Restart();
    EXPECT_EQ(Prefs::GetInt("CurLevel"), 5);
}

TEST_F(PrefsTest, UnknownValueTypesAreSkippedAndTheRestKept) {
    // The bad entries fail in different ways. 1.5 is not whole, 99999999999 is above INT_MAX
    // (2147483647), 1e300 is above FLT_MAX (about 3.4e38), and twoTypes and nothing do not name
    // exactly one type. Each costs only its own key.
    WriteText(prefsFile(), R"({"version":1,"values":{
        "good":{"int":1},
        "color":{"color":[1,0,0]},
        "textInt":{"int":"12"},
        "fractionInt":{"int":1.5},
        "hugeInt":{"int":99999999999},
        "bare":5,
        "twoTypes":{"int":1,"float":2},
        "nothing":{},
        "hugeFloat":{"float":1e300},
        "alsoGood":{"float":0.5},
        "text":{"string":"kept"}
    }})");
    engine::LogCapture log;
    Restart();
    EXPECT_EQ(Prefs::GetInt("good"), 1);
    EXPECT_EQ(Prefs::GetFloat("alsoGood"), 0.5f);
    EXPECT_EQ(Prefs::GetString("text"), "kept");
    for (const char* skipped :
         {"color", "textInt", "fractionInt", "hugeInt", "bare", "twoTypes", "nothing", "hugeFloat"}) {
        EXPECT_FALSE(Prefs::HasKey(skipped)) << skipped;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, std::string("'") + skipped + "'")) << skipped;
    }
    // Skipped entries are worth warnings only, and the file stays in place because the document as
    // a whole is sound.
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_TRUE(CorruptCopies().empty());
}

TEST_F(PrefsTest, FileFromANewerVersionIsReadWithAWarning) {
    // Saves write version 1. A higher number with an extra field must still give up the values it
    // shares with the known format.
    WriteText(prefsFile(), R"({"version":7,"values":{"CurLevel":{"int":4}},"other":true})");
    engine::LogCapture log;
    Restart();
    EXPECT_EQ(Prefs::GetInt("CurLevel"), 4);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "newer version"));
}

TEST_F(PrefsTest, OddKeysAndValuesRoundTrip) {
    // The entry with an embedded NUL states its length of 3, since a string built from the bare
    // literal would end after the first letter.
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"quote\"key", "say \"hi\""},
        {"back\\slash", "C:\\path\\"},
        {"line\nbreak", "a\nb\r\nc\t"},
        {"关卡", "第一关：森林"},
        {"emoji 🗡️", "✨🎮"},
        {"", "empty key"},
        {"values", "a key named like the format's own fields"},
        {"nul", std::string("a\0b", 3)},
        {"long", std::string(100000, 'x')},
        {"empty value", ""},
    };
    // JSON has no notation for infinity or NaN, so these values depend on the store writing them
    // in some other form. FLT_TRUE_MIN is the smallest positive float and would become zero if
    // precision were lost.
    const std::vector<std::pair<std::string, float>> floats = {
        {"tiny", FLT_TRUE_MIN}, {"max", FLT_MAX},    {"lowest", -FLT_MAX}, {"third", 1.0f / 3.0f},
        {"inf", INFINITY},      {"-inf", -INFINITY}, {"negzero", -0.0f},
    };
    for (auto& [k, v] : strings) Prefs::SetString(k, v);
    // The prefix keeps these keys apart from the string keys, since a key holds one value of one
    // type.
    for (auto& [k, v] : floats) Prefs::SetFloat("f:" + k, v);
    Prefs::SetFloat("nan", NAN);
    Prefs::SetInt("min", INT_MIN);
    Prefs::SetInt("maxi", INT_MAX);
    ASSERT_TRUE(Prefs::Save());
    Restart();

    for (auto& [k, v] : strings) EXPECT_EQ(Prefs::GetString(k, "missing"), v) << k;
    for (auto& [k, v] : floats) {
        // The default of 123 matches none of the stored values, so a lost key cannot pass
        // unnoticed.
        float got = Prefs::GetFloat("f:" + k, 123.0f);
        EXPECT_EQ(got, v) << k;
        // -0.0 equals 0.0 under ==, so the sign needs a check of its own.
        EXPECT_EQ(std::signbit(got), std::signbit(v)) << k;
    }
    // NaN is unequal even to itself, which is why it is not in the table above.
    EXPECT_TRUE(std::isnan(Prefs::GetFloat("nan")));
    EXPECT_EQ(Prefs::GetInt("min"), INT_MIN);
    EXPECT_EQ(Prefs::GetInt("maxi"), INT_MAX);
}

TEST_F(PrefsTest, TextThatIsNotUtf8IsRefusedAndTheOldValueKept) {
    Prefs::SetString("name", "Ann");
    engine::LogCapture log;
    // The byte C3 opens a two-byte character, but 28 cannot continue one. The next line tries a
    // bad key, and each refusal logs one error.
    Prefs::SetString("name", "\xc3\x28");
    Prefs::SetInt("\xff", 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_EQ(Prefs::GetString("name"), "Ann");
    ASSERT_TRUE(Prefs::Save()) << "a refused value never reaches the file";
    Restart();
    EXPECT_EQ(Prefs::GetString("name"), "Ann");
}

TEST_F(PrefsTest, FailedSaveReportsAndKeepsChangesForTheNextTry) {
    Prefs::SetInt("CurLevel", 1);
    ASSERT_TRUE(Prefs::Save());
    Prefs::SetInt("CurLevel", 2);
    // A folder in the way of the temporary file makes every write fail, even for root.
    lstest::fs::create_directories(prefsFile() + ".tmp/blocker");
    {
        engine::LogCapture log;
        EXPECT_FALSE(Prefs::Save());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "prefs.json"));
    }
    // After the failed save, memory holds 2 while the file still holds 1. A later Save therefore
    // has both the change to write and an intact file to replace.
    EXPECT_EQ(Prefs::GetInt("CurLevel"), 2);
    EXPECT_EQ(Json::parse(*ReadText(prefsFile()))["values"]["CurLevel"]["int"], 1);

    // The folder has contents, so it takes remove_all to clear the way for the next try.
    lstest::fs::remove_all(prefsFile() + ".tmp");
    ASSERT_TRUE(Prefs::Save());
    Restart();
    EXPECT_EQ(Prefs::GetInt("CurLevel"), 2);
}

TEST_F(PrefsTest, PausingTheAppSaves) {
    Prefs::SetInt("CurLevel", 6);
    // No Save is called here: pausing alone must write the file. Unpausing afterwards keeps the
    // paused state from reaching later tests.
    engine::Application::SetPaused(true);
    engine::Application::SetPaused(false);
    Restart();
    EXPECT_EQ(Prefs::GetInt("CurLevel"), 6);
}

}  // namespace
