#include "engine/core/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <exception>
#include <mutex>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Debug.h"

namespace engine {
namespace {

std::mutex g_HookMutex;
std::function<void(AtomicWriteStage)> g_Hook;
std::function<void(RecoveryStage)> g_RecoveryHook;
std::function<void(const std::string&)> g_DurableListener;

std::string ErrnoMessage(const char* what, const std::string& path, int err) {
    return fmt::format("cannot {} '{}': {}", what, path, std::strerror(err));
}

void RunHook(const std::function<void(AtomicWriteStage)>& hook, AtomicWriteStage stage) {
    if (hook) hook(stage);
}

std::string FolderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool WriteAll(int fd, std::string_view data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Creates (or truncates) path with data and syncs it to the disk.
bool WriteSynced(const std::string& path, std::string_view data, std::string* error) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        *error = ErrnoMessage("create", path, errno);
        return false;
    }
    if (!WriteAll(fd, data)) {
        *error = ErrnoMessage("write", path, errno);
        ::close(fd);
        return false;
    }
    // The data and the size that finds it; the folder sync after the rename makes the name durable.
    if (::fdatasync(fd) != 0) {
        *error = ErrnoMessage("sync", path, errno);
        ::close(fd);
        return false;
    }
    // close can report a delayed write error (network and some FUSE file systems).
    if (::close(fd) != 0) {
        *error = ErrnoMessage("close", path, errno);
        return false;
    }
    return true;
}

bool SyncFolder(const std::string& folder, std::string* error) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        *error = ErrnoMessage("open folder", folder, errno);
        return false;
    }
    int rc = ::fsync(fd);
    int err = errno;
    ::close(fd);
    // Some file systems cannot sync a folder at all; the rename is then as durable as it gets.
    if (rc != 0 && err != EINVAL && err != ENOTSUP) {
        *error = ErrnoMessage("sync folder", folder, err);
        return false;
    }
    return true;
}

std::optional<std::string> ReadWhole(const std::string& path, int* errOut, std::string* error) {
    *errOut = 0;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *errOut = errno;
        if (error) *error = ErrnoMessage("open", path, *errOut);
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        *errOut = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        if (error) *error = fmt::format("cannot read '{}': not a regular file", path);
        ::close(fd);
        return std::nullopt;
    }
    auto tooLarge = [&]() {
        *errOut = EFBIG;
        if (error) *error = fmt::format("cannot read '{}': larger than {} MB", path, kMaxReadFileBytes >> 20);
        ::close(fd);
        return std::nullopt;
    };
    if (static_cast<unsigned long long>(st.st_size) > kMaxReadFileBytes) return tooLarge();
    std::string out;
    out.reserve(static_cast<size_t>(st.st_size));
    char buf[16384];
    for (;;) {
        // The file may grow while it is read.
        if (out.size() > kMaxReadFileBytes) return tooLarge();
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            *errOut = errno;
            if (error) *error = ErrnoMessage("read", path, *errOut);
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return out;
}

bool LinkUnsupported(int err) {
    return err == EPERM || err == ENOTSUP || err == EOPNOTSUPP || err == EMLINK || err == ENOSYS ||
           err == EXDEV;
}

// Makes "<path>.bak" the current contents of path without ever removing path: a hard link
// under a temporary name renamed over the backup, or a synced copy where links are not allowed.
bool KeepBackup(const std::string& path, std::string* error) {
    const std::string bak = path + ".bak";
    const std::string bakTmp = path + ".bak.tmp";
    ::unlink(bakTmp.c_str());
    if (::link(path.c_str(), bakTmp.c_str()) != 0) {
        int err = errno;
        if (!LinkUnsupported(err)) {
            *error = ErrnoMessage("link backup", bakTmp, err);
            return false;
        }
        int readErr = 0;
        auto current = ReadWhole(path, &readErr, error);
        if (!current || !WriteSynced(bakTmp, *current, error)) {
            ::unlink(bakTmp.c_str());
            return false;
        }
    }
    if (::rename(bakTmp.c_str(), bak.c_str()) != 0) {
        *error = ErrnoMessage("rename backup to", bak, errno);
        ::unlink(bakTmp.c_str());
        return false;
    }
    return true;
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Keeps a damaged file as "<path>.corrupt-<time>" (with "-N" added when taken) and makes the
// keeping durable. With its contents at hand it is copied, so that path stays in place until
// something better replaces it and later changes to path never reach the copy; a file that
// could not be read is moved instead. Answers the new name.
std::optional<std::string> KeepAside(const std::string& path, const std::string* contents,
                                     std::string* error) {
    const std::string base = path + ".corrupt-" + Timestamp();
    for (int i = 0; i < 1000; ++i) {
        std::string candidate = i == 0 ? base : fmt::format("{}-{}", base, i);
        if (!contents) {
            if (Exists(candidate)) continue;
            if (::rename(path.c_str(), candidate.c_str()) != 0) {
                *error = ErrnoMessage("set aside", path, errno);
                return std::nullopt;
            }
        } else {
            // O_EXCL: an older damaged copy is never overwritten.
            int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (fd < 0) {
                if (errno == EEXIST) continue;
                *error = ErrnoMessage("set aside", path, errno);
                return std::nullopt;
            }
            bool ok = WriteAll(fd, *contents) && ::fdatasync(fd) == 0;
            const int err = errno;
            ok = ::close(fd) == 0 && ok;
            if (!ok) {
                *error = ErrnoMessage("set aside", path, err);
                ::unlink(candidate.c_str());
                return std::nullopt;
            }
        }
        if (!SyncFolder(FolderOf(path), error)) return std::nullopt;
        return candidate;
    }
    *error = fmt::format("cannot set aside '{}': too many damaged copies", path);
    return std::nullopt;
}

bool Renamed(const std::string& from, const std::string& to, std::string* error) {
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    *error = ErrnoMessage("rename over", to, errno);
    return false;
}

bool Validates(const std::function<bool(std::string_view)>& validate, std::string_view data) {
    try {
        return validate(data);
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

const char* AtomicWriteStageName(AtomicWriteStage stage) {
    switch (stage) {
        case AtomicWriteStage::AfterTempWritten:
            return "AfterTempWritten";
        case AtomicWriteStage::AfterBackup:
            return "AfterBackup";
        case AtomicWriteStage::BeforeRename:
            return "BeforeRename";
        case AtomicWriteStage::AfterRename:
            return "AfterRename";
    }
    return "?";
}

void SetAtomicWriteFaultHook(std::function<void(AtomicWriteStage)> hook) {
    std::lock_guard lock(g_HookMutex);
    g_Hook = std::move(hook);
}

const char* RecoveryStageName(RecoveryStage stage) {
    switch (stage) {
        case RecoveryStage::AfterSetAside:
            return "AfterSetAside";
        case RecoveryStage::AfterRestoreWritten:
            return "AfterRestoreWritten";
        case RecoveryStage::AfterRestoreRenamed:
            return "AfterRestoreRenamed";
    }
    return "?";
}

void SetRecoveryFaultHook(std::function<void(RecoveryStage)> hook) {
    std::lock_guard lock(g_HookMutex);
    g_RecoveryHook = std::move(hook);
}

bool WriteFileAtomic(const std::string& path, std::string_view data, std::string* error) {
    std::function<void(AtomicWriteStage)> hook;
    {
        std::lock_guard lock(g_HookMutex);
        hook = g_Hook;
    }
    const std::string tmp = path + ".tmp";
    std::string message;
    bool renamed = false;
    auto fail = [&]() {
        if (!renamed) ::unlink(tmp.c_str());
        if (error) *error = message;
        return false;
    };
    try {
        if (!WriteSynced(tmp, data, &message)) return fail();
        RunHook(hook, AtomicWriteStage::AfterTempWritten);

        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0) {
            if (!S_ISREG(st.st_mode)) {
                message = fmt::format("cannot replace '{}': not a regular file", path);
                return fail();
            }
            if (!KeepBackup(path, &message)) return fail();
        } else if (errno != ENOENT) {
            message = ErrnoMessage("inspect", path, errno);
            return fail();
        }
        RunHook(hook, AtomicWriteStage::AfterBackup);

        RunHook(hook, AtomicWriteStage::BeforeRename);
        if (::rename(tmp.c_str(), path.c_str()) != 0) {
            message = ErrnoMessage("rename over", path, errno);
            return fail();
        }
        renamed = true;
        RunHook(hook, AtomicWriteStage::AfterRename);

        if (!SyncFolder(FolderOf(path), &message)) return fail();
    } catch (const std::exception& e) {
        message = fmt::format("writing '{}' failed: {}", path, e.what());
        return fail();
    }
    std::function<void(const std::string&)> listener;
    {
        std::lock_guard lock(g_HookMutex);
        listener = g_DurableListener;
    }
    if (listener) listener(path);
    return true;
}

void SetDurableWriteListener(std::function<void(const std::string& path)> listener) {
    std::lock_guard lock(g_HookMutex);
    g_DurableListener = std::move(listener);
}

std::optional<std::string> ReadFile(const std::string& path, std::string* error) {
    int err = 0;
    return ReadWhole(path, &err, error);
}

LoadResult LoadWithRecovery(const std::string& path, const std::function<bool(std::string_view)>& validate) {
    std::function<void(RecoveryStage)> hook;
    {
        std::lock_guard lock(g_HookMutex);
        hook = g_RecoveryHook;
    }
    // A hook that throws makes that step fail, as a full disk would.
    auto step = [&](RecoveryStage stage, std::string* error) {
        try {
            if (hook) hook(stage);
            return true;
        } catch (const std::exception& e) {
            *error = fmt::format("recovering '{}' failed: {}", path, e.what());
            return false;
        }
    };
    LoadResult result;
    const std::string tmp = path + ".tmp";
    const std::string bak = path + ".bak";

    // A temporary left by a crash never replaced the file: the file itself is still whole.
    if (::unlink(tmp.c_str()) == 0)
        Debug::LogWarningFormat(
            "'{}': removed an unfinished write ('{}'); the last save before it "
            "was not completed",
            path, tmp);
    ::unlink((bak + ".tmp").c_str());

    int err = 0;
    std::string readError;
    auto data = ReadWhole(path, &err, &readError);
    if (data && Validates(validate, *data)) {
        result.status = LoadResult::Status::Loaded;
        result.contents = std::move(data);
        return result;
    }
    const bool present = data || err != ENOENT;
    int bakErr = 0;
    auto backup = ReadWhole(bak, &bakErr, nullptr);
    const bool backupGood = backup && Validates(validate, *backup);
    if (!present && !backup && bakErr == ENOENT) return result;  // a first start

    // The damaged file stays where it is until the good copy has durably replaced it: a crash
    // at any point of the recovery finds either the damaged file and the good copy again, or
    // the restored file.
    if (present) {
        const std::string problem = data ? "cannot be parsed" : readError;
        std::string asideError;
        auto aside = KeepAside(path, data ? &*data : nullptr, &asideError);
        if (aside && step(RecoveryStage::AfterSetAside, &asideError)) {
            result.setAsidePath = *aside;
            Debug::LogErrorFormat("'{}' is damaged ({}); set aside as '{}'", path, problem, *aside);
        } else {
            Debug::LogErrorFormat("'{}' is damaged ({}) and could not be set aside: {}", path, problem,
                                  asideError);
        }
    } else {
        Debug::LogWarningFormat("'{}' is missing; looking for its last good copy '{}'", path, bak);
    }

    if (backupGood) {
        std::string restoreError;
        if (WriteSynced(tmp, *backup, &restoreError) &&
            step(RecoveryStage::AfterRestoreWritten, &restoreError) && Renamed(tmp, path, &restoreError) &&
            step(RecoveryStage::AfterRestoreRenamed, &restoreError) &&
            SyncFolder(FolderOf(path), &restoreError)) {
            Debug::LogWarningFormat("'{}' was recovered from its backup '{}'", path, bak);
        } else {
            ::unlink(tmp.c_str());
            // Without the file the next write leaves the good copy alone; with the damaged file
            // in place it would make the damaged file the backup.
            ::unlink(path.c_str());
            Debug::LogErrorFormat("'{}' could not be restored ({}); going on with the contents of '{}'", path,
                                  restoreError, bak);
        }
        result.status = LoadResult::Status::Recovered;
        result.recoveredFromBackup = true;
        result.contents = std::move(backup);
        return result;
    }
    // Nothing is removed: the next write makes the damaged file the backup, and until then
    // every start sets it aside and reports it again.
    Debug::LogErrorFormat("'{}': no good backup ('{}' {}); its data is lost, starting fresh", path, bak,
                          backup ? "is damaged too" : "is missing");
    if (backup) {
        std::string asideError;
        if (auto aside = KeepAside(bak, &*backup, &asideError))
            Debug::LogErrorFormat("'{}' set aside as '{}'", bak, *aside);
    }
    result.status = LoadResult::Status::StartedFresh;
    return result;
}

}  // namespace engine
