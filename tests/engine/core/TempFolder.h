#pragma once
// Test helpers: a fresh folder per test, small file utilities and running code in a child
// process (to simulate a crash, or to drop root rights so that permissions apply).
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Prefs.h"

namespace lstest {

namespace fs = std::filesystem;

inline std::string MakeTempFolder() {
    std::string pattern = (fs::temp_directory_path() / "ls-prefs-XXXXXX").string();
    char* made = ::mkdtemp(pattern.data());
    if (!made) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

inline void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

inline std::optional<std::string> ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Whether name is base + ".corrupt-YYYYMMDD-HHMMSS", optionally followed by "-N".
inline bool IsCorruptCopyName(const std::string& name, const std::string& base) {
    const std::string prefix = base + ".corrupt-";
    if (name.compare(0, prefix.size(), prefix) != 0) return false;
    std::string rest = name.substr(prefix.size());
    auto digits = [&](size_t from, size_t count) {
        if (rest.size() < from + count) return false;
        for (size_t i = from; i < from + count; ++i)
            if (rest[i] < '0' || rest[i] > '9') return false;
        return true;
    };
    if (!digits(0, 8) || rest.size() < 15 || rest[8] != '-' || !digits(9, 6)) return false;
    if (rest.size() == 15) return true;
    return rest[15] == '-' && rest.size() > 16 && digits(16, rest.size() - 16);
}

// Runs body in a forked child and answers its exit code (-1 when it died from a signal).
// The body must end with _exit; nothing from gtest is used in the child.
inline int RunInChild(const std::function<void()>& body) {
    pid_t pid = ::fork();
    if (pid == 0) {
        body();
        ::_exit(99);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A fresh persistent data folder for each test, and a store that knows nothing yet.
class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = MakeTempFolder();
        engine::Application::SetPersistentDataPath(dir);
        engine::Prefs::ResetForTests();
    }
    void TearDown() override {
        engine::SetAtomicWriteFaultHook(nullptr);
        engine::Prefs::ResetForTests();
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
    }
    std::string File(const std::string& name) const { return dir + "/" + name; }
    std::string prefsFile() const { return File("prefs.json"); }

    std::string dir;
};

}  // namespace lstest
