#pragma once
// Durable replacement of small files (preferences, the save file): a reader sees either the old
// or the new contents, never a torn mix, and the previous good version is kept as "<path>.bak".
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Points between the steps of WriteFileAtomic, for tests that simulate a crash or a failure.
enum class AtomicWriteStage {
    AfterTempWritten,  // "<path>.tmp" holds the new data and is synced
    AfterBackup,       // "<path>.bak" holds the previous version
    BeforeRename,      // about to move the temporary over the file
    AfterRename,       // the file holds the new data; the folder is not yet synced
};

const char* AtomicWriteStageName(AtomicWriteStage stage);

// Writes "<path>.tmp", syncs it, keeps the current file as "<path>.bak", renames the temporary
// over path and syncs the folder. On failure answers false (with a message in *error) and
// leaves the previous file as it was.
bool WriteFileAtomic(const std::string& path, std::string_view data, std::string* error = nullptr);

// Called between the steps of WriteFileAtomic (pass nullptr to remove). A hook that throws
// makes the write fail at that step, cleaned up as any other failure.
void SetAtomicWriteFaultHook(std::function<void(AtomicWriteStage)> hook);

// Called with the path after each WriteFileAtomic that succeeded (pass nullptr to remove):
// where the file system is only a copy of the real storage (a browser page), the platform
// hands the change on from here.
void SetDurableWriteListener(std::function<void(const std::string& path)> listener);

// Points between the durable steps of a recovery in LoadWithRecovery, for the same kind of tests.
enum class RecoveryStage {
    AfterSetAside,        // the damaged file is copied aside; it is still in place
    AfterRestoreWritten,  // "<path>.tmp" holds the last good copy and is synced
    AfterRestoreRenamed,  // the file holds the last good copy; the folder is not yet synced
};

const char* RecoveryStageName(RecoveryStage stage);

// Called between the steps of a recovery (nullptr removes it); a hook that throws makes that
// step fail.
void SetRecoveryFaultHook(std::function<void(RecoveryStage)> hook);

// The most ReadFile reads: every file the program reads whole comes through it, and none of
// the game's inputs, scenes, data or saves comes near this.
inline constexpr size_t kMaxReadFileBytes = size_t{64} << 20;

// The whole file, or nullopt (with a message in *error) when it cannot be read: missing, not a
// regular file (a pipe or a device would never end) or larger than kMaxReadFileBytes.
std::optional<std::string> ReadFile(const std::string& path, std::string* error = nullptr);

struct LoadResult {
    enum class Status {
        Missing,       // no file yet: a first start, not an error
        Loaded,        // the file was valid
        Recovered,     // the file was damaged and "<path>.bak" was restored
        StartedFresh,  // the file was damaged and no good copy was left
    };
    Status status = Status::Missing;
    std::optional<std::string> contents;  // set for Loaded and Recovered
    bool recoveredFromBackup = false;
    std::string setAsidePath;  // where a damaged file was moved ("<path>.corrupt-YYYYMMDD-HHMMSS")
};

// Reads path and checks it with validate. A damaged file is copied aside under a ".corrupt-"
// name and replaced by the backup when that validates; a missing file whose backup validates
// is restored the same way. The backup is never changed here, and a crash at any step leaves
// the record loadable. Every such event is logged naming the file. An unfinished write
// ("<path>.tmp") is removed.
LoadResult LoadWithRecovery(const std::string& path, const std::function<bool(std::string_view)>& validate);

}  // namespace engine
