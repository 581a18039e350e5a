/*
 * Tests how a save file survives crashes, failed writes and damage. WriteFileAtomic writes a .tmp
 * file, keeps the previous version as .bak and then renames the new file into place;
 * LoadWithRecovery validates the file and falls back on the backup. Fault hooks are called at
 * named stages of both, where a test either ends a child process to imitate a crash or throws to
 * imitate a failure. Hooks and the write listener stay installed until they are cleared, so a test
 * that sets one in its own process passes nullptr before it goes on.
 */
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <sys/stat.h>

#include "TempFolder.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Debug.h"

namespace {

using engine::AtomicWriteStage;
using engine::LoadResult;
using engine::LogLevel;
using engine::RecoveryStage;
using lstest::ReadText;
using lstest::WriteText;

// The validator used for loading: contents count as good when they begin with "ok". An empty or
// one-character file is refused, since substr then returns less than two characters.
bool StartsWithOk(std::string_view s) {
    return s.substr(0, 2) == "ok";
}

class AtomicFileTest : public lstest::TempFolderTest {
protected:
    // The backup and temporary names are this path with .bak or .tmp added.
    std::string path() const { return File("save.dat"); }
};

TEST_F(AtomicFileTest, EachWriteKeepsThePreviousVersionAsBackup) {
    std::string error;
    ASSERT_TRUE(engine::WriteFileAtomic(path(), "first", &error)) << error;
    EXPECT_EQ(ReadText(path()), "first");
    EXPECT_FALSE(lstest::fs::exists(path() + ".bak")) << "nothing to back up on the first write";

    // Each write moves the versions along by one: after "third" the backup holds "second", and
    // "first" is gone.
    ASSERT_TRUE(engine::WriteFileAtomic(path(), "second", &error)) << error;
    ASSERT_TRUE(engine::WriteFileAtomic(path(), "third", &error)) << error;
    EXPECT_EQ(ReadText(path()), "third");
    EXPECT_EQ(ReadText(path() + ".bak"), "second");
    EXPECT_FALSE(lstest::fs::exists(path() + ".tmp"));
    EXPECT_FALSE(lstest::fs::exists(path() + ".bak.tmp"));

    // The backup is a separate file, not a second name for the live one.
    struct stat a {
    }, b{};
    ASSERT_EQ(::stat(path().c_str(), &a), 0);
    ASSERT_EQ(::stat((path() + ".bak").c_str(), &b), 0);
    // Two hard links would share one inode, and damage to the live file's contents would then
    // reach the backup as well.
    EXPECT_NE(a.st_ino, b.st_ino);
}

TEST_F(AtomicFileTest, BinaryAndEmptyContentsRoundTrip) {
    // The length is given because the text contains NUL bytes; without it the string would end at
    // the first one and be empty.
    const std::string binary("\0\x01\xff\r\n\0end", 9);
    ASSERT_TRUE(engine::WriteFileAtomic(path(), binary));
    EXPECT_EQ(engine::ReadFile(path()), binary);
    // An empty file is a valid result, distinct from the std::nullopt that ReadFile gives on
    // failure.
    ASSERT_TRUE(engine::WriteFileAtomic(path(), ""));
    EXPECT_EQ(engine::ReadFile(path()), "");
}

// One stage to crash at and the contents expected afterwards. PrintTo lets a failing case show the
// stage's name.
struct CrashCase {
    AtomicWriteStage stage;
    const char* fileAfterCrash;  // what the file holds when the process dies at the stage
    friend void PrintTo(const CrashCase& c, std::ostream* os) {
        *os << engine::AtomicWriteStageName(c.stage);
    }
};

class AtomicWriteCrash : public AtomicFileTest, public ::testing::WithParamInterface<CrashCase> {};

TEST_P(AtomicWriteCrash, FileStaysWholeAndLoadable) {
    const CrashCase& c = GetParam();
    ASSERT_TRUE(engine::WriteFileAtomic(path(), "ok old"));
    // The second write creates the backup. The crash may come before the interrupted write makes
    // its own, yet the check at the end expects one at every stage.
    ASSERT_TRUE(engine::WriteFileAtomic(path(), "ok old"));

    const std::string target = path();
    int code = lstest::RunInChild([&] {
        // Installed in the child, so the parent's later calls run without a hook.
        engine::SetAtomicWriteFaultHook([&](AtomicWriteStage s) {
            // _exit ends the process without destructors or cleanup, as a crash would. Code 42
            // shows that the stage was reached, while 1 means the write finished without passing
            // it.
            if (s == c.stage) ::_exit(42);
        });
        engine::WriteFileAtomic(target, "ok new");
        ::_exit(1);
    });
    ASSERT_EQ(code, 42) << "the child did not stop at " << engine::AtomicWriteStageName(c.stage);
    EXPECT_EQ(ReadText(path()), c.fileAfterCrash);

    engine::LogCapture log;
    LoadResult r = engine::LoadWithRecovery(path(), StartsWithOk);
    EXPECT_EQ(r.status, LoadResult::Status::Loaded);
    // Loading must return the same version that was on disk, without reporting an error: an
    // interrupted write is not damage.
    EXPECT_EQ(r.contents, c.fileAfterCrash);
    EXPECT_FALSE(lstest::fs::exists(path() + ".tmp")) << "the unfinished write is cleaned up";
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    // The backup always holds a whole earlier version.
    EXPECT_EQ(ReadText(path() + ".bak"), "ok old");
}

// The rename is the turning point: at the three stages before it the old contents are still in
// place, and right after it the new ones are.
INSTANTIATE_TEST_SUITE_P(Stages, AtomicWriteCrash,
                         ::testing::Values(CrashCase{AtomicWriteStage::AfterTempWritten, "ok old"},
                                           CrashCase{AtomicWriteStage::AfterBackup, "ok old"},
                                           CrashCase{AtomicWriteStage::BeforeRename, "ok old"},
                                           CrashCase{AtomicWriteStage::AfterRename, "ok new"}),
                         [](const auto& info) {
                             // The stage's name becomes part of the test's name, so it may contain
                             // only letters, digits and underscores.
                             return std::string(engine::AtomicWriteStageName(info.param.stage));
                         });

TEST_F(AtomicFileTest, CrashBeforeRenameLeavesTempThatLoadRemovesWithWarning) {
    ASSERT_TRUE(engine::WriteFileAtomic(path(), "ok old"));
    const std::string target = path();
    ASSERT_EQ(lstest::RunInChild([&] {
                  engine::SetAtomicWriteFaultHook([](AtomicWriteStage s) {
                      if (s == AtomicWriteStage::BeforeRename) ::_exit(42);
                  });
                  engine::WriteFileAtomic(target, "ok new");
              }),
              42);
    // The temporary file is complete and would even pass the validator, but it was never renamed,
    // so the load below must drop it and return the old contents.
    EXPECT_EQ(ReadText(path() + ".tmp"), "ok new");

    engine::LogCapture log;
    EXPECT_EQ(engine::LoadWithRecovery(path(), StartsWithOk).contents, "ok old");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "save.dat.tmp"));
}

TEST_F(AtomicFileTest, FailureAtAStepBeforeRenameKeepsTheOldFile) {
    for (AtomicWriteStage stage : {AtomicWriteStage::AfterTempWritten, AtomicWriteStage::AfterBackup,
                                   AtomicWriteStage::BeforeRename}) {
        SCOPED_TRACE(engine::AtomicWriteStageName(stage));
        ASSERT_TRUE(engine::WriteFileAtomic(path(), "old"));
        // Unlike the crash, an exception leaves WriteFileAtomic a chance to clean up: it must
        // return false, pass on the exception's text and remove its temporary file.
        engine::SetAtomicWriteFaultHook([stage](AtomicWriteStage s) {
            if (s == stage) throw std::runtime_error("disk pulled out");
        });
        std::string error;
        EXPECT_FALSE(engine::WriteFileAtomic(path(), "new", &error));
        EXPECT_NE(error.find("disk pulled out"), std::string::npos) << error;
        // Cleared before the next round, whose first write would otherwise run into this hook.
        engine::SetAtomicWriteFaultHook(nullptr);
        EXPECT_EQ(ReadText(path()), "old");
        EXPECT_FALSE(lstest::fs::exists(path() + ".tmp"));
    }
}

// The browser's storage is updated from this listener: it hears of every write that took
// effect, once, after the file holds the new data, and of no write that failed.
TEST_F(AtomicFileTest, DurableWriteListenerHearsOnlyOfWritesThatTookEffect) {
    std::vector<std::string> heard;
    // Called during the write itself, so reading the file here shows whether the new data was in
    // place before the listener was told.
    engine::SetDurableWriteListener([&](const std::string& p) {
        EXPECT_EQ(ReadText(p), "new") << "told before the file holds the new data";
        heard.push_back(p);
    });
    ASSERT_TRUE(engine::WriteFileAtomic(path(), "new"));
    engine::SetAtomicWriteFaultHook([](AtomicWriteStage s) {
        if (s == AtomicWriteStage::BeforeRename) throw std::runtime_error("disk pulled out");
    });
    EXPECT_FALSE(engine::WriteFileAtomic(path(), "lost"));
    engine::SetAtomicWriteFaultHook(nullptr);
    // Fails because the folder is missing, without any hook, so both kinds of failure have to stay
    // unheard.
    EXPECT_FALSE(engine::WriteFileAtomic(File("no/such/folder/x.dat"), "lost"));
    // The listener refers to the local vector, so it must be removed before the test returns. The
    // write after it succeeds and must add nothing to the list.
    engine::SetDurableWriteListener(nullptr);
    ASSERT_TRUE(engine::WriteFileAtomic(path(), "unheard"));
    EXPECT_EQ(heard, std::vector<std::string>{path()});
}

TEST_F(AtomicFileTest, UnwritableFolderReportsFalseAndKeepsOldFile) {
    ASSERT_TRUE(engine::WriteFileAtomic(path(), "old"));
    // Files in the folder can still be read, but none can be created or renamed. The mode is set
    // back after the child has ended.
    ASSERT_EQ(::chmod(dir.c_str(), 0555), 0);
    const std::string target = path();
    // In a child: root ignores folder permissions, so the child gives up root first.
    int code = lstest::RunInChild([&] {
        // The group goes first, because a process that has given up root may no longer change it.
        // Code 3 means that root could not be given up and nothing was tested.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
        std::string error;
        bool ok = engine::WriteFileAtomic(target, "new", &error);
        ::_exit(ok ? 1 : (error.find("save.dat") == std::string::npos ? 2 : 0));
    });
    ::chmod(dir.c_str(), 0700);
    EXPECT_EQ(code, 0) << "1: reported success, 2: the message does not name the file";
    // A failed write must leave the live file alone and no temporary file beside it.
    EXPECT_EQ(ReadText(path()), "old");
    EXPECT_FALSE(lstest::fs::exists(path() + ".tmp"));
}

TEST_F(AtomicFileTest, WritesThatCannotHappenReportFalse) {
    std::string error;
    EXPECT_FALSE(engine::WriteFileAtomic(File("no/such/folder/file"), "x", &error));
    EXPECT_NE(error.find("no/such/folder"), std::string::npos) << error;

    // A folder where the file should be is never replaced.
    lstest::fs::create_directories(File("taken/inside"));
    // Emptied so that the check below sees the message of the second failure, not what the first
    // one left.
    error.clear();
    EXPECT_FALSE(engine::WriteFileAtomic(File("taken"), "x", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(lstest::fs::is_directory(File("taken/inside")));
    EXPECT_FALSE(lstest::fs::exists(File("taken.tmp")));
}

// What is on disk before the load and what must come out of it. For file and backup std::nullopt
// means that the file does not exist, while "" means an empty one, which counts as damaged.
// setAside says whether a copy of the damaged file is expected.
struct RecoveryCase {
    const char* name;
    std::optional<std::string> file;
    std::optional<std::string> backup;
    LoadResult::Status status;
    std::optional<std::string> contents;
    bool setAside;
    friend void PrintTo(const RecoveryCase& c, std::ostream* os) { *os << c.name; }
};

class LoadRecovery : public AtomicFileTest, public ::testing::WithParamInterface<RecoveryCase> {};

TEST_P(LoadRecovery, Outcome) {
    const RecoveryCase& c = GetParam();
    if (c.file) WriteText(path(), *c.file);
    if (c.backup) WriteText(path() + ".bak", *c.backup);

    engine::LogCapture log;
    LoadResult r = engine::LoadWithRecovery(path(), StartsWithOk);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.contents, c.contents);
    // The flag has to agree with the status in every case.
    EXPECT_EQ(r.recoveredFromBackup, c.status == LoadResult::Status::Recovered);

    // Nothing was damaged here: the file was good or absent. A restored backup earns a warning,
    // and the other outcomes leave the log empty.
    if (!c.setAside) {
        EXPECT_TRUE(r.setAsidePath.empty());
        if (c.status == LoadResult::Status::Recovered) {
            EXPECT_EQ(ReadText(path()), c.backup) << "a missing file comes back from its backup";
            EXPECT_TRUE(log.Contains(LogLevel::Warning, "recovered from its backup"));
        } else {
            EXPECT_EQ(log.lines().size(), 0u) << "a missing or good file is not news";
        }
        return;
    }
    // The damaged file is kept for inspection under a dated name.
    EXPECT_TRUE(lstest::IsCorruptCopyName(r.setAsidePath, path())) << r.setAsidePath;
    // The copy holds the damaged bytes unchanged.
    EXPECT_EQ(ReadText(r.setAsidePath), c.file);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "save.dat"));
    if (c.status == LoadResult::Status::Recovered) {
        EXPECT_EQ(ReadText(path()), c.backup) << "the backup is restored on disk too";
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "recovered from its backup"));
    } else {
        // Without a good backup the damaged file stays in its place as well as in the copy, so the
        // next load finds it and reports it again.
        EXPECT_EQ(ReadText(path()), c.file) << "left for the next write to replace";
        EXPECT_TRUE(log.Contains(LogLevel::Error, "data is lost"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoadRecovery,
    ::testing::Values(
        RecoveryCase{"Missing", std::nullopt, std::nullopt, LoadResult::Status::Missing, std::nullopt, false},
        RecoveryCase{"MissingWithBackup", std::nullopt, "ok b", LoadResult::Status::Recovered, "ok b", false},
        RecoveryCase{"Valid", "ok a", "ok b", LoadResult::Status::Loaded, "ok a", false},
        RecoveryCase{"DamagedGoodBackup", "garbage", "ok b", LoadResult::Status::Recovered, "ok b", true},
        RecoveryCase{"EmptyGoodBackup", "", "ok b", LoadResult::Status::Recovered, "ok b", true},
        RecoveryCase{"DamagedBadBackup", "garbage", "bad b", LoadResult::Status::StartedFresh, std::nullopt,
                     true},
        RecoveryCase{"DamagedNoBackup", "garbage", std::nullopt, LoadResult::Status::StartedFresh,
                     std::nullopt, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The last good copy is the record: whatever step of a recovery a crash or a failure stops,
// the next start finds it, and the first write after that keeps it as the backup.
TEST_F(AtomicFileTest, ACrashOrFailureAtAnyStepOfARecoveryNeverLosesTheRecord) {
    // A damaged file runs through three stages and a missing one through two, each with a crash
    // and with a failure, which makes ten rounds.
    const std::optional<std::string> starts[] = {"damaged", std::nullopt};
    for (const auto& start : starts) {
        for (RecoveryStage stage : {RecoveryStage::AfterSetAside, RecoveryStage::AfterRestoreWritten,
                                    RecoveryStage::AfterRestoreRenamed}) {
            if (!start && stage == RecoveryStage::AfterSetAside) continue;  // nothing to set aside
            for (bool crash : {true, false}) {
                SCOPED_TRACE(fmt::format("{} file, {} at {}", start ? "damaged" : "missing",
                                         crash ? "crash" : "failure", engine::RecoveryStageName(stage)));
                // Clears backups, temporary files and set-aside copies of the round before, which
                // could otherwise supply the record this round should lose.
                for (const auto& e : lstest::fs::directory_iterator(dir)) lstest::fs::remove(e.path());
                WriteText(path() + ".bak", "ok record");
                if (start) WriteText(path(), *start);
                const std::string target = path();
                if (crash) {
                    ASSERT_EQ(lstest::RunInChild([&] {
                                  engine::SetRecoveryFaultHook([&](RecoveryStage s) {
                                      // Stops the recovery halfway and leaves the folder as it is
                                      // at that moment for the load below.
                                      if (s == stage) ::_exit(42);
                                  });
                                  engine::LoadWithRecovery(target, StartsWithOk);
                                  ::_exit(1);
                              }),
                              42);
                } else {
                    engine::LogCapture log;
                    engine::SetRecoveryFaultHook([&](RecoveryStage s) {
                        // The recovery fails on disk, but the record has already been read from
                        // the backup, so the load must still return it and leave the backup alone.
                        if (s == stage) throw std::runtime_error("no space left");
                    });
                    LoadResult r = engine::LoadWithRecovery(path(), StartsWithOk);
                    engine::SetRecoveryFaultHook(nullptr);
                    EXPECT_EQ(r.contents, "ok record") << "the game goes on with the record";
                    EXPECT_EQ(ReadText(path() + ".bak"), "ok record");
                }
                engine::LogCapture log;
                // The next start, with no hook set: whatever the interrupted recovery left, it has
                // to find the record.
                LoadResult next = engine::LoadWithRecovery(path(), StartsWithOk);
                EXPECT_EQ(next.contents, "ok record");
                ASSERT_TRUE(engine::WriteFileAtomic(path(), "ok next"));
                // A write backs up what it replaces, so this shows that the record was in place as
                // the live file, not the damaged contents.
                EXPECT_EQ(ReadText(path() + ".bak"), "ok record");
            }
        }
    }
}

// Until something replaces it, a damaged file without a good copy is reported at every start,
// so that a new record is never begun silently.
TEST_F(AtomicFileTest, ADamagedFileWithoutAGoodCopyIsReportedAtEveryStart) {
    WriteText(path(), "bad");
    WriteText(path() + ".bak", "bad too");
    // Two loads with no write between them. The second must report the loss just as the first did,
    // so the first may not remove or replace the damaged file.
    for (int start = 0; start < 2; ++start) {
        engine::LogCapture log;
        EXPECT_EQ(engine::LoadWithRecovery(path(), StartsWithOk).status, LoadResult::Status::StartedFresh);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "starting fresh")) << "start " << start;
    }
    ASSERT_TRUE(engine::WriteFileAtomic(path(), "ok new"));
    engine::LogCapture log;
    // The new file passes the validator, so the bad backup no longer matters and no error is
    // logged.
    EXPECT_EQ(engine::LoadWithRecovery(path(), StartsWithOk).status, LoadResult::Status::Loaded);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(AtomicFileTest, RepeatedDamageNeverOverwritesAnEarlierDamagedCopy) {
    engine::LogCapture log;
    WriteText(path(), "bad 1");
    // The three loads follow each other at once, so their times may be equal to the second, and
    // the names must differ all the same.
    std::string first = engine::LoadWithRecovery(path(), StartsWithOk).setAsidePath;
    WriteText(path(), "bad 2");
    std::string second = engine::LoadWithRecovery(path(), StartsWithOk).setAsidePath;
    WriteText(path(), "bad 3");
    std::string third = engine::LoadWithRecovery(path(), StartsWithOk).setAsidePath;
    EXPECT_EQ(ReadText(first), "bad 1");
    EXPECT_EQ(ReadText(second), "bad 2");
    EXPECT_EQ(ReadText(third), "bad 3");
    EXPECT_NE(first, second);
    EXPECT_NE(second, third);
    for (const auto& name : {first, second, third})
        EXPECT_TRUE(lstest::IsCorruptCopyName(name, path())) << name;
}

TEST_F(AtomicFileTest, AValidatorThatThrowsCountsAsDamaged) {
    WriteText(path(), "x");
    WriteText(path() + ".bak", "ok");
    engine::LogCapture log;
    auto r = engine::LoadWithRecovery(path(), [](std::string_view s) {
        // Throws for "x" but accepts "ok", so the exception is taken as a verdict on the live file
        // and the backup is still tried.
        if (s != "ok") throw std::runtime_error("parse error");
        return true;
    });
    EXPECT_EQ(r.status, LoadResult::Status::Recovered);
    EXPECT_EQ(r.contents, "ok");
}

TEST_F(AtomicFileTest, ReadFileReportsMissingAndFolders) {
    std::string error;
    // Failure is told by std::nullopt together with a message that names the path.
    EXPECT_EQ(engine::ReadFile(File("absent"), &error), std::nullopt);
    EXPECT_NE(error.find("absent"), std::string::npos);
    lstest::fs::create_directory(File("folder"));
    EXPECT_EQ(engine::ReadFile(File("folder"), &error), std::nullopt);
    // A device or a pipe would never end.
    EXPECT_EQ(engine::ReadFile("/dev/zero", &error), std::nullopt);
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

TEST_F(AtomicFileTest, ReadFileRefusesFilesAboveTheCap) {
    {
        // The inner block closes the stream, so the file has its full size before it is read.
        std::ofstream out(File("huge"), std::ios::binary);
        // Seeking to the cap and writing one byte makes a file of cap + 1 bytes, the smallest size
        // that must be refused.
        out.seekp(std::streamoff(engine::kMaxReadFileBytes));
        out.put('x');  // sparse: costs no disk
    }
    std::string error;
    EXPECT_EQ(engine::ReadFile(File("huge"), &error), std::nullopt);
    EXPECT_NE(error.find("larger than"), std::string::npos) << error;
}

}  // namespace
