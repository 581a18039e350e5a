/*
 * Loads and saves the user record through the engine's atomic writer and recovery reader. Write
 * turns the record into JSON and counts successes only. LoadOrCreate passes ParseLocalUserData as
 * the test for usable text, and falls back to a new user when no usable content comes back.
 */
#include "app/user/UserDataFile.h"

#include <atomic>

#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Debug.h"

namespace game {
namespace {

std::atomic<int> g_Writes{0};

MLocalUserData NewUser() {
    MLocalUserData d;
    d.InitTestData();
    return d;
}

}  // namespace

std::string UserDataFile::Path() {
    return engine::Application::persistentDataPath() + FileName;
}

int UserDataFile::writeCount() {
    return g_Writes.load();
}

bool UserDataFile::Write(const LocalUserData& data) {
    std::string error;
    if (!engine::WriteFileAtomic(Path(), ToJson(data), &error)) {
        engine::Debug::LogErrorFormat("user data not saved: {}", error);
        return false;
    }
    ++g_Writes;
    return true;
}

MLocalUserData UserDataFile::LoadOrCreate() {
    const std::string path = Path();
    auto result = engine::LoadWithRecovery(
        path, [](std::string_view text) { return ParseLocalUserData(text).has_value(); });
    using Status = engine::LoadResult::Status;
    if ((result.status == Status::Loaded || result.status == Status::Recovered) && result.contents) {
        std::string error;
        // Parsed again because the test above answers only yes or no and does not hand over the
        // record.
        if (auto data = ParseLocalUserData(*result.contents, &error)) return *data;
        engine::Debug::LogErrorFormat("'{}': {}", path, error);
    }
    // A new user is never begun without a line saying so.
    if (result.status == Status::StartedFresh)
        engine::Debug::LogWarningFormat("'{}': starting a new user", path);
    else if (result.status == Status::Missing)
        engine::Debug::LogFormat("'{}' does not exist yet: a new user starts", path);
    MLocalUserData fresh = NewUser();
    // Write logs its own failure; the caller gets the new user either way.
    Write(fresh);
    return fresh;
}

}  // namespace game
