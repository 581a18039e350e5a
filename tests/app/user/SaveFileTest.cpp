/*
 * Checks the user's save file from first creation to recovery after damage, failed writes and
 * killed processes. Most tests put a file or a user in place, start or restart the game, and
 * compare the values in memory with the text on disk. The login day ties the file to the
 * preferences, so several tests set the day or its stored key before a start to control whether it
 * writes. Crash tests fork a child that dies at a chosen stage of a write, and the parent then
 * starts from what was left on disk.
 */
#include <cstdio>
#include <cstdlib>

#include <sys/wait.h>
#include <unistd.h>

#include "UserFixture.h"
#include "app/user/LocalUserData.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Prefs.h"

namespace {

using game::UserDataFile;
using usertest::UserTest;

// The file is compared as text, so the order of the members and the form of each value, such as
// 0.0 for coin, are part of the check.
constexpr const char* kNewUserFile =
    R"({"curRoleId":1,"skins":[],"id":1,"coin":0.0,"diamond":0,"level":1,"multiRewardLv":0,"card":0,)"
    R"("acquiredPrizes":[],"getPrizeRound":0,"loginDays":0,"acquiredDailyRewared":[]})";

TEST_F(UserTest, NewInstallWritesTheNewUserFileThenCountsTheFirstLoginDay) {
    // Calls the two halves of a start separately, so that the file can be read between the first
    // write and the one made by Init.
    game::MLocalUserData created = UserDataFile::LoadOrCreate();
    EXPECT_EQ(Read(path()), kNewUserFile);
    EXPECT_TRUE(harness->log().Contains(engine::LogLevel::Info, "a new user starts"));
    EXPECT_EQ(writesSinceSetUp(), 1);

    auto user = std::make_unique<game::MGameUser>();
    user->Init(created);
    EXPECT_EQ(writesSinceSetUp(), 2) << "a new install writes the file twice";
    EXPECT_EQ(user->loginDays(), 1);
    EXPECT_EQ(user->level(), 1);
    EXPECT_EQ(user->curRoleId(), 1);
    EXPECT_EQ(engine::Prefs::GetInt(game::GameUser::LastLoginDayKey), today);

    // The second write goes through the record's own form: reserved prizes become null.
    EXPECT_EQ(Read(path()),
              R"({"curRoleId":1,"skins":[],"id":1,"coin":0.0,"diamond":0,"level":1,"multiRewardLv":0,)"
              R"("card":0,"acquiredPrizes":null,"getPrizeRound":0,"loginDays":1,"acquiredDailyRewared":[]})");
}

// Another JSON reader must see the members and values of a new user.
TEST_F(UserTest, PythonReadsTheSaveFileOfANewInstall) {
    Start();
    // Python treats 0 and 0.0 as equal, so the type of coin needs its own check. Exit code 3 marks
    // a mismatch, apart from the 1 that Python gives for an uncaught exception.
    std::string script =
        "import json,sys\n"
        "d=json.load(open(sys.argv[1],encoding='utf-8'))\n"
        "want={'curRoleId':1,'skins':[],'id':1,'coin':0,'diamond':0,'level':1,'multiRewardLv':0,'card':0,"
        "'acquiredPrizes':None,'getPrizeRound':0,'loginDays':1,'acquiredDailyRewared':[]}\n"
        "sys.exit(0 if d==want and isinstance(d['coin'],float) else 3)\n";
    std::string scriptPath = harness->dataDir() + "/check.py";
    {
        std::ofstream out(scriptPath);
        out << script;
    }
    int rc = std::system(("python3 " + scriptPath + " " + path() + " 2>&1").c_str());
    // system returns -1 when it cannot create a process, and the shell exits with 127 when the
    // command is not found. Both mean that the check could not run, not that the file is wrong.
    if (rc == -1 || (WIFEXITED(rc) && WEXITSTATUS(rc) == 127)) GTEST_SKIP() << "python3 is not available";
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(WEXITSTATUS(rc), 0) << Read(path());
}

TEST_F(UserTest, LoginDayCountsOncePerDayNumber) {
    Start();
    // Counted after the first start, which has writes of its own.
    int writes = UserDataFile::writeCount();

    harness->Restart();
    auto sameDay = Start();
    EXPECT_EQ(sameDay->loginDays(), 1);
    EXPECT_EQ(UserDataFile::writeCount(), writes) << "a second start on the same day writes nothing";

    harness->Restart();
    today = 15;
    auto nextDay = Start();
    EXPECT_EQ(nextDay->loginDays(), 2);
    EXPECT_EQ(UserDataFile::writeCount(), writes + 1);
    EXPECT_EQ(engine::Prefs::GetInt(game::GameUser::LastLoginDayKey), 15);
}

struct FileCase {
    const char* name;
    const char* file;
    int level, curRoleId, multiRewardLv;
    float coin;
    std::vector<int> skins;
    const char* dailyAfterWrite;  // how the daily-reward list is written back
};

class SaveFileContents : public UserTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(SaveFileContents, LoadsAndWritesBack) {
    const FileCase& c = GetParam();
    WriteRaw(c.file);
    // With today already stored as counted, Start leaves the file alone, and UpdateLocalData below
    // makes the first write back.
    engine::Prefs::SetInt(game::GameUser::LastLoginDayKey, today);  // no login-day write
    auto user = Start();
    EXPECT_EQ(user->level(), c.level);
    EXPECT_EQ(user->curRoleId(), c.curRoleId);
    EXPECT_EQ(user->multiRewardLv(), c.multiRewardLv);
    EXPECT_FLOAT_EQ(user->coin(), c.coin);
    EXPECT_EQ(user->skins(), c.skins);
    EXPECT_TRUE(harness->log().Errors().empty());

    ASSERT_TRUE(user->UpdateLocalData());
    nlohmann::json back = nlohmann::json::parse(Read(path()));
    EXPECT_EQ(back["multiRewardLv"], c.multiRewardLv);
    EXPECT_EQ(back["skins"], nlohmann::json(c.skins));
    // Comparing the dumped text keeps null and [] apart: an absent or null list is written back as
    // null, an empty one as []. Skins differ, since absent or null skins come back as [].
    EXPECT_EQ(back["acquiredDailyRewared"].dump(), c.dailyAfterWrite);
    EXPECT_FALSE(back.contains("extra"));
    EXPECT_FLOAT_EQ(back["coin"].get<float>(), c.coin);
}

// An absent number loads as 0 and does not take a new user's value: the third case has no
// curRoleId and gets 0, where a new user has 1. Whole numbers and floats are accepted for each
// other when the value fits, such as 5.0 for level and 2500 for coin.
INSTANTIATE_TEST_SUITE_P(
    Files, SaveFileContents,
    ::testing::Values(
        FileCase{"WithoutSkins",
                 R"({"curRoleId":2,"id":1,"coin":10,"level":3,"loginDays":4})",
                 3,
                 2,
                 0,
                 10.0f,
                 {},
                 "null"},
        FileCase{
            "MultiplierLevelTwo",
            R"({"curRoleId":1,"skins":[2],"id":1,"coin":1.5,"level":1,"multiRewardLv":2,"acquiredDailyRewared":[1,2]})",
            1,
            1,
            2,
            1.5f,
            {2},
            "[1,2]"},
        FileCase{"ExtraMembersIgnored",
                 R"({"extra":{"a":[1]},"level":9,"skins":null,"coin":0.1,"zz":"x"})",
                 9,
                 0,
                 0,
                 0.1f,
                 {},
                 "null"},
        FileCase{"MembersInAnyOrderAndIntegralFloats",
                 R"({"acquiredDailyRewared":[],"level":5.0,"coin":2500,"skins":[3,4],"curRoleId":4})",
                 5,
                 4,
                 0,
                 2500.0f,
                 {3, 4},
                 "[]"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UserTest, MultiplierFollowsTheLevel) {
    EXPECT_FLOAT_EQ(game::LocalUserData::GetMultiRewardWithLv(0), 3.0f);
    EXPECT_FLOAT_EQ(game::LocalUserData::GetMultiRewardWithLv(2), 5.0f);
    EXPECT_EQ(game::LocalUserData::GetPriceWithLv(3), 1500);
}

TEST_F(UserTest, FloatsAreWrittenInTheirShortestForm) {
    game::MLocalUserData d;
    d.coin = 0.1f;
    // Widened to double, 0.1f would print as 0.10000000149011612, so the writer has to work from
    // the float itself.
    EXPECT_NE(game::ToJson(d).find(R"("coin":0.1,)"), std::string::npos) << game::ToJson(d);
}

struct DamagedCase {
    const char* name;
    // A std::string keeps its length, which the case with NUL bytes needs; a C string would end at
    // the first of them.
    std::string text;
};

class DamagedSaveFile : public UserTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedSaveFile, IsSetAsideAndTheLastGoodCopyRestored) {
    auto user = Start();
    user->AddCoin(700, true);  // the copy kept beside the file now holds these 700 coins
    // The second save moves the first one into the copy: the file holds 800 coins and the copy
    // 700. Recovery therefore gives 700, losing the last save.
    user->AddCoin(100, true);
    WriteRaw(GetParam().text);

    harness->Restart();
    auto again = Start();
    EXPECT_FLOAT_EQ(again->coin(), 700.0f);
    EXPECT_EQ(again->level(), 1);

    auto copies = CorruptCopies();
    // Stops the test here if the count is wrong, because the next line indexes the list.
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(Read(copies[0]), GetParam().text) << "the damaged file is kept for inspection";
    EXPECT_TRUE(harness->log().Contains(engine::LogLevel::Error, "user_data.data"));
    EXPECT_TRUE(harness->log().Contains(engine::LogLevel::Warning, "recovered"));
    EXPECT_TRUE(game::ParseLocalUserData(Read(path())).has_value()) << "the restored copy is back in place";
}

TEST_P(DamagedSaveFile, WithoutAGoodCopyStartsANewUser) {
    // No user has been started before this, so there is no earlier save to fall back on.
    WriteRaw(GetParam().text);
    auto user = Start();
    EXPECT_EQ(user->level(), 1);
    EXPECT_EQ(user->coin(), 0.0f);
    EXPECT_EQ(user->loginDays(), 1);
    ASSERT_EQ(CorruptCopies().size(), 1u);
    EXPECT_TRUE(harness->log().Contains(engine::LogLevel::Error, "starting fresh"));
    EXPECT_TRUE(game::ParseLocalUserData(Read(path())).has_value());
}

// Several cases sit just past a limit: -2147483649 is one below the smallest 32-bit int, and 1e999
// is beyond a double. The nested unknown member has balanced brackets, so its depth alone must
// cause the rejection. The length 14 is the 11 characters of the object plus three NUL bytes,
// which the literal alone would not carry into the string.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedSaveFile,
    ::testing::Values(
        DamagedCase{"Empty", ""}, DamagedCase{"Truncated", R"({"id":1,"coin":)"},
        DamagedCase{"NotAnObject", "[1,2,3]"}, DamagedCase{"Binary", "\x7f\x45\x4c\x46\x01"},
        DamagedCase{"CoinIsText", R"({"coin":"lots"})"}, DamagedCase{"LevelOutOfRange", R"({"level":1e12})"},
        DamagedCase{"SkinsNotIntegers", R"({"skins":[1,"2"]})"},
        DamagedCase{"NegativeOverflow", R"({"diamond":-2147483649})"},
        // Copying or printing a deeply nested value recurses.
        DamagedCase{"NestedTooDeep", R"({"skins":)" + std::string(100000, '[')},
        DamagedCase{"NestedTooDeepInAnUnknownMember",
                    R"({"level":4,"junk":)" + std::string(1000, '[') + std::string(1000, ']') + "}"},
        DamagedCase{"NumberOutOfRange", R"({"coin":1e999})"},
        DamagedCase{"ValidThenNulBytes", std::string("{\"level\":2}\0\0\0", 14)},
        DamagedCase{"NegativeCoins", R"({"coin":-5})"}, DamagedCase{"NegativeLevel", R"({"level":-1})"},
        DamagedCase{"UnknownSkinOwned", R"({"skins":[2,99]})"},
        DamagedCase{"UnknownSkinInUse", R"({"curRoleId":7})"},
        DamagedCase{"MultiplierAboveItsBound", R"({"multiRewardLv":11})"},
        // Counting the next day would overflow.
        DamagedCase{"LoginDaysAtTheLimit", R"({"loginDays":2147483647})"}),
    [](const auto& info) { return std::string(info.param.name); });

// The day is decided by one write (the preferences, holding the day and the count it gave);
// a start killed right after it, before the save file was written, must not count the day again.
TEST_F(UserTest, AKillBetweenTheLoginDayWritesCountsTheDayOnce) {
    Start();
    harness->Restart();
    today = 15;
    // The child gets its own copy of the memory but works on the same files, so its death leaves
    // the parent running and the disk as a killed start would.
    pid_t pid = ::fork();
    if (pid == 0) {
        // _exit ends the process without destructors or exit handlers, so nothing gets written or
        // tidied up after the chosen stage. The first completed rename of this start is the one
        // for the preferences.
        engine::SetAtomicWriteFaultHook([](engine::AtomicWriteStage s) {
            if (s == engine::AtomicWriteStage::AfterRename) ::_exit(42);
        });
        Start();
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    // 42 proves that the child died inside the hook; an exit code of 1 would mean that the start
    // ran to its end without reaching that stage.
    ASSERT_EQ(WEXITSTATUS(status), 42);

    // The first start finds day 15 with count 2 in the preferences and a save file still at 1, and
    // must take over the 2. The second shows that the repaired state is stable and the day is not
    // counted again.
    for (int start = 0; start < 2; ++start) {
        harness->Restart();
        EXPECT_EQ(Start()->loginDays(), 2) << "start " << start;
    }
    EXPECT_EQ(nlohmann::json::parse(Read(path()))["loginDays"], 2) << "the save file caught up";
}

// A crash after the new contents were written but before they replaced the file.
TEST_F(UserTest, CrashBeforeTheRenameKeepsTheOldFile) {
    auto user = Start();
    user->AddCoin(300, true);
    const std::string before = Read(path());

    pid_t pid = ::fork();
    if (pid == 0) {
        engine::SetAtomicWriteFaultHook([](engine::AtomicWriteStage s) {
            if (s == engine::AtomicWriteStage::BeforeRename) ::_exit(42);
        });
        // Only the child adds these coins, so the parent's user and the file both stay at 300.
        user->AddCoin(5000, true);
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 42);
    EXPECT_EQ(Read(path()), before);

    harness->Restart();
    auto again = Start();
    EXPECT_FLOAT_EQ(again->coin(), 300.0f);
    // What the interrupted write left behind must not be taken for a damaged save file.
    EXPECT_TRUE(CorruptCopies().empty());
}

TEST_F(UserTest, AFailedWriteIsReportedAndKeepsThePreviousFile) {
    auto user = Start();
    const std::string before = Read(path());
    // Throws instead of ending the process, so the same run can show that AddCoin reports the
    // failure and returns normally.
    engine::SetAtomicWriteFaultHook([](engine::AtomicWriteStage s) {
        if (s == engine::AtomicWriteStage::AfterTempWritten) throw std::runtime_error("disk full");
    });
    user->AddCoin(10, true);
    // The hook stays set for the whole process, so it has to be cleared before any later write.
    engine::SetAtomicWriteFaultHook(nullptr);
    EXPECT_FLOAT_EQ(user->coin(), 10.0f) << "the game goes on with the value in memory";
    EXPECT_EQ(Read(path()), before);
    EXPECT_TRUE(harness->log().Contains(engine::LogLevel::Error, "user data not saved"));
}

}  // namespace
