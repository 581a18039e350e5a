/*
 * Appends one JSON line per event to a file, under a session id drawn at Initialize. The state is
 * a single Session guarded by its mutex. Design and progression events go through Event, which
 * takes the lock and drops them while no session is open; Record then builds and writes the line.
 * Shutdown resets the state so that Initialize can begin a new session.
 */
#include "packages/analytics/Analytics.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <random>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"

namespace analytics {
namespace {

struct Session {
    std::mutex mutex;
    bool initialized = false;
    std::string id;
    std::string path;
    std::FILE* file = nullptr;
    bool reportedWriteFailure = false;
    bool reportedEarlyEvent = false;
};

// A function-local static is constructed on first use, and safely so when several threads arrive
// at once.
Session& S() {
    static Session s;
    return s;
}

std::string NewSessionId() {
    std::random_device rd;
    std::uniform_int_distribution<unsigned> byte(0, 255);
    std::string id;
    // Two hex digits per byte, zero-padded (10 becomes "0a"), so the id has 32 characters.
    for (int i = 0; i < 16; ++i) id += fmt::format("{:02x}", byte(rd));
    return id;
}

// UTC, milliseconds: "2026-12-22T20:51:01.123Z".
std::string Now() {
    auto now = std::chrono::system_clock::now();
    // strftime has no field for milliseconds, so they are taken separately: 1500123 ms leaves 123.
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
    return fmt::format("{}.{:03}Z", buf, ms);
}

void ReportWriteFailure(Session& s, const std::string& why) {
    if (s.reportedWriteFailure) return;
    s.reportedWriteFailure = true;
    engine::Debug::LogErrorFormat("analytics: cannot write '{}': {}; events of this session are dropped",
                                  s.path, why);
}

// Called with the mutex held.
void Record(Session& s, const char* kind, nlohmann::ordered_json fields) {
    // The ordered type keeps insertion order, so time, session and kind lead each line.
    nlohmann::ordered_json line;
    line["time"] = Now();
    line["session"] = s.id;
    line["kind"] = kind;
    for (auto& [k, v] : fields.items()) line[k] = v;
    if (!s.file) return ReportWriteFailure(s, "the file is not open");
    // Replace invalid UTF-8 rather than throw: an event id comes from game code, not from us.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    // Flushing after each line hands it to the system at once, so a later crash of the game
    // doesn't lose it.
    if (std::fwrite(text.data(), 1, text.size(), s.file) != text.size() || std::fflush(s.file) != 0)
        ReportWriteFailure(s, std::strerror(errno));
}

void Event(const char* kind, nlohmann::ordered_json fields) {
    Session& s = S();
    std::lock_guard lock(s.mutex);
    if (!s.initialized) {
        if (!s.reportedEarlyEvent) {
            s.reportedEarlyEvent = true;
            engine::Debug::LogWarningFormat("analytics: '{}' event before Initialize is dropped", kind);
        }
        return;
    }
    Record(s, kind, std::move(fields));
}

}  // namespace

void Analytics::Initialize() {
    Initialize(engine::Application::persistentDataPath() + "/" + FileName);
}

void Analytics::Initialize(const std::string& filePath) {
    Session& s = S();
    std::lock_guard lock(s.mutex);
    if (s.initialized) return;
    s.initialized = true;
    s.id = NewSessionId();
    // Set before the file is opened, because a failure report names the path.
    s.path = filePath;
    s.reportedWriteFailure = false;
    // Append mode keeps the lines of earlier sessions; "e" closes the file in child processes that
    // exec another program.
    s.file = std::fopen(filePath.c_str(), "ae");
    if (!s.file) ReportWriteFailure(s, std::strerror(errno));
    // Calls Record directly: Event would lock the mutex this thread already holds. If the open
    // failed, the session still counts as initialized and its events are dropped without another
    // log line.
    Record(s, "init",
           {{"platform", engine::Application::isMobilePlatform() ? "mobile" : "desktop"},
            {"version", engine::Application::version()}});
}

bool Analytics::isInitialized() {
    Session& s = S();
    std::lock_guard lock(s.mutex);
    return s.initialized;
}

void Analytics::AddDesignEvent(std::string_view eventId) {
    Event("design", {{"id", std::string(eventId)}});
}

void Analytics::AddProgressionEvent(ProgressionStatus status, std::string_view progression) {
    Event("progression", {{"status", static_cast<int>(status)}, {"progression", std::string(progression)}});
}

// Returns a copy made under the lock; empty when no session is open.
std::string Analytics::sessionId() {
    Session& s = S();
    std::lock_guard lock(s.mutex);
    return s.id;
}

std::string Analytics::filePath() {
    Session& s = S();
    std::lock_guard lock(s.mutex);
    return s.path;
}

void Analytics::Shutdown() {
    Session& s = S();
    std::lock_guard lock(s.mutex);
    // Closed under the lock, so no other thread can be in the middle of a write.
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    s.initialized = false;
    s.reportedWriteFailure = false;
    s.reportedEarlyEvent = false;
    s.id.clear();
    s.path.clear();
}

}  // namespace analytics
