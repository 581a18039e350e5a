#pragma once
// Runs the program as a process for tests that check it from outside: its exit code and
// everything it printed (stdout and stderr together). LS_LIGHTSTROKE_EXE names the binary.
#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include <sys/wait.h>

namespace engine::test {

struct RunResult {
    int exitCode;
    std::string out;
};

inline RunResult RunProgram(const std::string& args) {
    const std::string cmd = std::string(LS_LIGHTSTROKE_EXE) + " " + args + " 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    std::string out;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe.get())) > 0) out.append(buf.data(), n);
    const int status = pclose(pipe.release());
    return {WEXITSTATUS(status), out};
}

}  // namespace engine::test
