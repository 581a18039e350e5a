/*
 * Owns the engine's life in a test. The log capture starts before the engine boots and ends after
 * it is gone, so messages from startup and shutdown are caught too. The data folder outlives both
 * and is deleted only if the harness made it.
 */
#include "harness/Harness.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/Time.h"

namespace engine::test {

std::string MakeTempDir(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    // mkdtemp replaces the six X's in place, so `pattern` then holds the real path.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

void RemoveDir(const std::string& path) {
    // Taking an error code keeps a failed removal from throwing, which matters in the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

Harness::Harness(HarnessOptions options) : m_Options(std::move(options)) {
    m_DataDir = m_Options.dataDir;
    if (m_DataDir.empty()) {
        m_DataDir = MakeTempDir();
        m_OwnsDataDir = true;
    }
    m_Log = std::make_unique<LogCapture>(!m_Options.echoLog);
    Boot();
}

Harness::~Harness() {
    m_Engine.reset();
    m_Log.reset();
    if (m_OwnsDataDir) RemoveDir(m_DataDir);
}

void Harness::Boot() {
    EngineConfig config;
    config.simulatedFrameSeconds = m_Options.frameSeconds;
    config.assetsDir = m_Options.assetsDir;
    config.dataDir = m_DataDir;
    config.seed = m_Options.seed;
    if (config.assetsDir.empty()) Application::SetDataPath("");
    m_Engine = std::make_unique<Engine>(config);
    if (m_Options.install) m_Options.install(*m_Engine);
}

void Harness::Restart() {
    // The old engine must be gone first; assigning in Boot alone would construct the new one while
    // the old still lived.
    m_Engine.reset();
    Boot();
}

void Harness::Step(int frames) {
    for (int i = 0; i < frames; ++i) m_Engine->RunFrame();
}

void Harness::StepSeconds(double seconds) {
    // The small slack keeps rounding in the summed frame times from costing an extra frame.
    double target = Time::realtimeSinceStartupAsDouble() + seconds - 1e-9;
    while (Time::realtimeSinceStartupAsDouble() < target) m_Engine->RunFrame();
}

void Harness::LoadScene(const std::string& name, LoadSceneMode mode) {
    SceneManager::Get().LoadScene(name, mode);
    Step(1);
}

}  // namespace engine::test
