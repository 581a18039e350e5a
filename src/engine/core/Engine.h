#pragma once
// The runtime: scenes, the frame loop, the per-phase behaviour lists, coroutines, invokes,
// deferred destruction and the systems (servers) plugged into the loop.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"

namespace engine {

class Behaviour;
class SceneManager;
class Asset;

struct EngineConfig {
    // Simulated clock: every frame advances this much real and unscaled time.
    // Zero uses the wall clock.
    double simulatedFrameSeconds = 1.0 / 60.0;
    std::string assetsDir;  // empty: Application::dataPath()
    std::string dataDir;    // empty: Application::persistentDataPath()
    uint32_t seed = 0;      // Random seed
    bool loadProjectSettings = true;
};

namespace detail {
struct CoroutineTask;
struct InvokeEntry;
}  // namespace detail

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get() { return *s_Instance; }
    static bool Exists() { return s_Instance != nullptr; }

    const EngineConfig& config() const { return m_Config; }
    SceneManager& scenes() { return *m_Scenes; }

    // One whole frame in the order of the architecture.
    void RunFrame();
    bool insideFrame() const { return m_InsideFrame; }

    void AddSystem(std::unique_ptr<EngineSystem> system, int order = 0);
    template <class T>
    T* GetSystem() const {
        for (auto& s : m_Systems)
            if (auto* t = dynamic_cast<T*>(s.system.get())) return t;
        return nullptr;
    }
    void NotifyApplicationPause(bool paused);

    // The real time (seconds since the start) at which each frame from frame 1 on began in a
    // recorded run that kept the wall clock. The clock steps through these times while they
    // last, so a replay sees the same frame times, then goes on as it would (a fixed step, or
    // the wall clock from the last recorded time).
    void SetRecordedClock(std::vector<double> frameTimes) { m_RecordedClock = std::move(frameTimes); }
    // Whether every frame is the same simulated step (no wall clock, no recorded one).
    bool steadyClock() const { return m_Config.simulatedFrameSeconds > 0 && m_RecordedClock.empty(); }

    // Run-time assets (meshes, materials …) owned by the engine until destroyed.
    template <class T, class... A>
    T* CreateAsset(A&&... args) {
        auto a = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = a.get();
        AdoptAsset(std::move(a));
        return raw;
    }
    void AdoptAsset(std::unique_ptr<Asset> asset);
    bool ReleaseAssetInternal(Asset* asset);  // frees it if the engine owns it

    // Behaviour bookkeeping (called by Behaviour).
    void QueueStart(Behaviour* b);
    void AddToPhases(Behaviour* b);
    void RemoveFromPhases(Behaviour* b);
    void ScheduleDestroy(Object* o, float delaySeconds);

    // Coroutines and invokes.
    CoroutineHandle StartCoroutine(Behaviour* owner, Coroutine c);
    void StopCoroutine(CoroutineHandle h);
    void StopCoroutinesOf(const Behaviour* owner);
    size_t runningCoroutines() const;
    void AddInvoke(Behaviour* owner, std::string method, float delay, float repeat);
    void CancelInvokes(const Behaviour* owner, std::string_view method, bool all);
    bool IsInvoking(const Behaviour* owner, std::string_view method, bool any) const;

    // Destroy everything still pending (used before scene unloads and at shutdown).
    void FlushDestroyQueue(bool ignoreDelays);

private:
    struct PhaseList {
        std::vector<Behaviour*> items;
        size_t holes = 0;
        void Compact(int slot);
    };
    struct SystemEntry {
        int order;
        std::unique_ptr<EngineSystem> system;
    };
    struct PendingDestroy {
        Ref<Object> target;
        double dueTime;
    };

    void AdvanceClock();
    void ProcessStarts();
    void RunPhase(int slot);
    void ResumeCoroutines(int waitKind);
    void RunInvokes();
    void ProcessDestroyQueue();
    void ResumeTask(detail::CoroutineTask& t);
    void ReapTasks();

    static inline Engine* s_Instance = nullptr;

    EngineConfig m_Config;
    std::unique_ptr<SceneManager> m_Scenes;
    std::vector<SystemEntry> m_Systems;
    PhaseList m_Phases[3];  // update, fixed update, late update
    int m_PhaseDepth[3] = {0, 0, 0};
    std::vector<Ref<Behaviour>> m_StartQueue;
    std::vector<std::unique_ptr<detail::CoroutineTask>> m_Tasks;
    std::vector<std::unique_ptr<detail::InvokeEntry>> m_Invokes;
    std::vector<PendingDestroy> m_DestroyQueue;
    std::vector<std::unique_ptr<Asset>> m_Assets;
    uint64_t m_NextTaskId = 1;
    uint64_t m_InvokeSeq = 0;
    bool m_InsideFrame = false;
    std::chrono::steady_clock::time_point m_StartWall;
    double m_LastWall = 0;
    std::vector<double> m_RecordedClock;
};

}  // namespace engine
