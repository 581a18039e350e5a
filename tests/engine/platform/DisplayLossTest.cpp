// The windowed game under an X server that goes away while it runs: it saves, says why it
// stops and ends with exit code 0 instead of aborting.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "harness/Harness.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A file that does not exist yet reads as an empty string, so the log can be polled before the
// game has created it.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool HasXvfb() {
    for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"})
        if (fs::exists(fs::path(dir) / "Xvfb")) return true;
    return false;
}

// Waits up to `seconds` for the child; its wait status, or -1 when it did not end.
int WaitFor(pid_t pid, double seconds) {
    // The steady clock keeps the time limit right even if the system time is changed during the
    // wait.
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (Clock::now() < end) {
        // With WNOHANG the call returns 0 while the child still runs, so the loop can keep
        // checking the time. A match also reaps the child, after which its pid must not be waited
        // for again.
        if (waitpid(pid, &status, WNOHANG) == pid) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
}

TEST(DisplayLoss, TheGameSavesAndEndsCleanlyWhenTheXServerGoesAway) {
    if (!HasXvfb()) GTEST_SKIP() << "no Xvfb here (scripts/install-deps.sh installs it)";
    const std::string dir = engine::test::MakeTempDir("ls-display-loss-");

    // Xvfb picks a free display and writes its number to the pipe.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t xvfb = fork();
    ASSERT_GE(xvfb, 0);
    if (xvfb == 0) {
        close(fds[0]);
        // The write end stays open across exec under the same number, so the number can be passed
        // as an argument.
        const std::string fd = std::to_string(fds[1]);
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1), dup2(devnull, 2);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "640x1024x24",
               static_cast<char*>(nullptr));
        // Reached if exec fails. _exit ends the child without running the exit handlers or
        // flushing the buffers it inherited from the test process.
        _exit(127);
    }
    // The parent must drop its own write end. Otherwise the read below would never see the end of
    // the pipe if Xvfb died without writing, and the test would hang.
    close(fds[1]);
    // Collects the digits up to the newline: "99" and a newline give "99", which becomes ":99" in
    // DISPLAY.
    std::string display;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') display += c;
    close(fds[0]);
    // Nothing was written before the pipe closed, so there is no display to use. The child is
    // killed and reaped before the skip so that it does not linger.
    if (display.empty()) {
        kill(xvfb, SIGKILL), WaitFor(xvfb, 5);
        engine::test::RemoveDir(dir);
        GTEST_SKIP() << "Xvfb did not start";
    }

    const std::string log = dir + "/out.txt";
    const pid_t game = fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
        // Set after the fork, so the test process keeps its own environment.
        setenv("DISPLAY", (":" + display).c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Both streams share one open file and its offset, so normal output and errors land in the
        // log without overwriting each other.
        dup2(out, 1), dup2(out, 2);
        const std::string data = dir + "/data";
        execl(LS_LIGHTSTROKE_EXE, LS_LIGHTSTROKE_EXE, "--data-dir", data.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }

    // Let the game open its window and play a little, then take the display away.
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (ReadAll(log).find("windowed mode") == std::string::npos && Clock::now() < deadline &&
           waitpid(game, nullptr, WNOHANG) == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Read once more because the wait can also end by the deadline or by the game exiting.
    const bool opened = ReadAll(log).find("windowed mode") != std::string::npos;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    kill(xvfb, SIGTERM);
    // Xvfb is waited for first, so the time allowed to the game starts after the server has had
    // its chance to go.
    WaitFor(xvfb, 10);
    int status = WaitFor(game, 30);
    if (status == -1) {
        kill(game, SIGKILL);
        // Waits again after the kill, to reap the game and get a real wait status for the checks
        // below.
        status = WaitFor(game, 5);
        // Not fatal, so the log is still read and shown with the later checks.
        ADD_FAILURE() << "the game kept running without its display";
    }
    const std::string out = ReadAll(log);
    if (!opened && out.find("no windowed GL context") != std::string::npos) {
        engine::test::RemoveDir(dir);
        GTEST_SKIP() << out;
    }
    ASSERT_TRUE(opened) << out;
    EXPECT_TRUE(WIFEXITED(status)) << "ended by a signal: " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0)
                                   << "\n"
                                   << out;
    // WEXITSTATUS has a meaning only after a normal exit, so -1 stands in when a signal ended the
    // game and the comparison fails.
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << out;
    // The C++ runtime prints this text when an exception goes uncaught, so it must not appear.
    EXPECT_EQ(out.find("terminate called"), std::string::npos) << out;
    EXPECT_NE(out.find("the display connection was lost"), std::string::npos) << out;
    // The preferences file in the game's own data folder is the evidence that it saved.
    EXPECT_TRUE(fs::exists(dir + "/data/prefs.json")) << out;
    engine::test::RemoveDir(dir);
}

}  // namespace
