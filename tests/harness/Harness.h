#pragma once
// Boots a headless engine for one test: simulated clock, a fresh data folder, the log
// captured. Steps frames on demand; tears everything down at the end of the test.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

namespace engine::test {

struct HarnessOptions {
    double frameSeconds = 1.0 / 60.0;
    std::string assetsDir;  // empty: the project's assets folder
    std::string dataDir;    // empty: a fresh temporary folder, removed afterwards
    uint32_t seed = 1;
    bool echoLog = false;                  // also print the log (debugging a test)
    std::function<void(Engine&)> install;  // plug in servers and register types
};

class Harness {
public:
    explicit Harness(HarnessOptions options = {});
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    Engine& engine() { return *m_Engine; }
    LogCapture& log() { return *m_Log; }
    const std::string& dataDir() const { return m_DataDir; }

    void Step(int frames = 1);
    // Steps until at least `seconds` of real time have passed.
    void StepSeconds(double seconds);
    // Requests the scene and steps one frame so that it is there.
    void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // Tears the engine down and boots a new one on the same data folder (a restart).
    void Restart();

private:
    void Boot();
    HarnessOptions m_Options;
    std::string m_DataDir;
    bool m_OwnsDataDir = false;
    std::unique_ptr<LogCapture> m_Log;
    std::unique_ptr<Engine> m_Engine;
};

// A fresh temporary folder.
std::string MakeTempDir(const std::string& prefix = "ls-test-");
void RemoveDir(const std::string& path);

}  // namespace engine::test
