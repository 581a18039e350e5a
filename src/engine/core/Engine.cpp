/*
 * Runs the game loop: a frame advances the clock, starts queued behaviours, takes the fixed steps
 * that are due, then runs Update, coroutines, invokes, LateUpdate and rendering, and last destroys
 * what was queued. Behaviours join the phase lists once Start has run. Callbacks may add, stop or
 * destroy things while a list is being walked, so removed behaviours leave null holes, and entries
 * of cancelled coroutines and invokes stay until a later sweep. It also owns the systems, scenes
 * and adopted assets and tears them down in a fixed order.
 */
#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/CoroutineTask.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/resources/Asset.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace detail {
void SetCurrentCoroutineTaskInternal(CoroutineTask* t);
}

namespace {
enum Slot { kUpdate = 0, kFixed = 1, kLate = 2 };
// Indexed by Slot, so both must keep the same order.
constexpr uint8_t kSlotFlag[3] = {kPhaseUpdate, kPhaseFixedUpdate, kPhaseLateUpdate};
}  // namespace

// The order matters: the clock is reset before the settings write their time steps into it, and
// the data path is set before the settings file and the scenes folder are derived from it. The
// wall clock starts last, so time spent loading here does not count as game time.
Engine::Engine(EngineConfig config) : m_Config(std::move(config)) {
    if (s_Instance) Debug::LogError("Engine: a second engine was created while one exists");
    s_Instance = this;
    Time::StateInternal() = TimeState{};
    if (!m_Config.assetsDir.empty()) Application::SetDataPath(m_Config.assetsDir);
    if (!m_Config.dataDir.empty()) Application::SetPersistentDataPath(m_Config.dataDir);
    ProjectSettings& ps = ProjectSettings::Get();
    ps.ResetToDefaults();
    if (m_Config.loadProjectSettings) ps.Load(Application::dataPath() + "/ProjectSettings.json");
    Time::SetFixedDeltaTime(ps.fixedDeltaTime);
    Time::SetMaximumDeltaTime(ps.maximumDeltaTime);
    Random::InitState(m_Config.seed);
    Prefs::ResetForTests();  // the store follows the persistent folder of this engine
    Resources::RescanFiles();
    m_Scenes = std::make_unique<SceneManager>(Application::dataPath() + "/scenes");
    m_StartWall = std::chrono::steady_clock::now();
}

// Coroutine frames go first, then the objects, then the assets those objects may use. The tasks
// are cleared a second time because OnDestroy can start new coroutines. s_Instance is reset last,
// so teardown code can still reach the engine.
Engine::~Engine() {
    m_Tasks.clear();
    m_Invokes.clear();
    m_Scenes->DestroyAllInternal();
    Prefs::Save();  // after OnDestroy, which may still write preferences
    m_DestroyQueue.clear();
    m_Tasks.clear();
    Resources::UnloadAll();
    m_Assets.clear();
    for (auto& s : m_Systems) s.system->OnShutdown();
    m_Systems.clear();
    m_Scenes.reset();
    s_Instance = nullptr;
}

void Engine::AddSystem(std::unique_ptr<EngineSystem> system, int order) {
    m_Systems.push_back({order, std::move(system)});
    // The stable sort keeps systems of equal order in the sequence they were added.
    std::stable_sort(m_Systems.begin(), m_Systems.end(),
                     [](const SystemEntry& a, const SystemEntry& b) { return a.order < b.order; });
}

void Engine::NotifyApplicationPause(bool paused) {
    Application::SetPaused(paused);  // saves the preferences on the way into the background
    for (auto& s : m_Systems) s.system->OnApplicationPause(paused);
    // Only behaviours in the Update list are told. The loop walks a copy because a callback may
    // change the list.
    for (Behaviour* b : std::vector<Behaviour*>(m_Phases[kUpdate].items))
        if (b) GuardedCall([&] { b->OnApplicationPause(paused); });
}

// ---- clock ------------------------------------------------------------------------------

void Engine::AdvanceClock() {
    TimeState& t = Time::StateInternal();
    double unscaled;
    const auto frame = static_cast<size_t>(t.frameCount);
    if (frame < m_RecordedClock.size()) {
        // As the wall clock gave them, the first frame's step included.
        // (Never back: a clock handed over mid-run may start before the time already reached.)
        const double now = frame == 0 ? m_RecordedClock[0] : std::max(m_RecordedClock[frame], t.realtime);
        // The first frame has no earlier reading to subtract, so it counts as 1/60 s. Later, a
        // reading of 2.05 after 2.00 gives a step of 0.05.
        unscaled = frame == 0 ? 1.0 / 60.0 : now - t.realtime;
        t.realtime = now;
        // A window's wall clock goes on from the recorded time once the recording ends.
        m_LastWall = now;
        // Moving the start back by `now` makes the live branch measure the same time at this
        // moment, so the change from recorded to live time causes no jump.
        m_StartWall = std::chrono::steady_clock::now() -
                      std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                          std::chrono::duration<double>(now));
    } else if (m_Config.simulatedFrameSeconds > 0) {
        unscaled = m_Config.simulatedFrameSeconds;
        t.realtime += unscaled;
    } else {
        double now = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_StartWall).count();
        unscaled = t.frameCount == 0 ? 1.0 / 60.0 : now - m_LastWall;
        m_LastWall = now;
        t.realtime = now;
    }
    t.frameCount += 1;
    t.unscaledDeltaTime = static_cast<float>(unscaled);
    t.unscaledTime += unscaled;
    // The cap applies to scaled time only: a step of 0.5 with a maximum of 0.1 and a time scale of
    // 2 gives a deltaTime of 0.2, while unscaledDeltaTime stays 0.5.
    double capped = std::min(unscaled, static_cast<double>(t.maximumDeltaTime));
    t.deltaTime = static_cast<float>(capped * t.timeScale);
    t.time += t.deltaTime;
}

// ---- the frame --------------------------------------------------------------------------

void Engine::RunFrame() {
    m_InsideFrame = true;
    AdvanceClock();
    for (auto& s : m_Systems) s.system->OnFrameBegin();
    m_Scenes->ProcessOperations();
    ProcessStarts();

    TimeState& t = Time::StateInternal();
    if (t.fixedDeltaTime > 0) {
        // Fixed time catches up in whole steps: from 0 with a step of 0.02 and a time of 0.05 it
        // runs twice, to 0.04, and the remaining 0.01 carries over. The small tolerance keeps
        // rounding from delaying a step that is exactly due.
        while (t.fixedTime + t.fixedDeltaTime <= t.time + 1e-9) {
            t.fixedTime += t.fixedDeltaTime;
            t.inFixedStep = true;
            RunPhase(kFixed);
            for (auto& s : m_Systems) s.system->OnFixedStep();
            ResumeCoroutines(static_cast<int>(detail::WaitKind::FixedUpdate));
            t.inFixedStep = false;
        }
    }

    // Behaviours queued during the fixed steps get their Start here, before this frame's Update.
    ProcessStarts();
    RunPhase(kUpdate);
    ResumeCoroutines(static_cast<int>(detail::WaitKind::None));
    RunInvokes();
    RunPhase(kLate);
    for (auto& s : m_Systems) s.system->OnLateUpdate();
    for (auto& s : m_Systems) s.system->OnRender();
    ResumeCoroutines(static_cast<int>(detail::WaitKind::EndOfFrame));
    // Destruction runs before the reaping, so tasks whose owner dies here are removed in the same
    // frame.
    ProcessDestroyQueue();
    ReapTasks();
    for (auto& s : m_Systems) s.system->OnFrameEnd();
    m_InsideFrame = false;
}

// Takes the queue in rounds: a Start that queues further behaviours fills the emptied member, and
// the outer loop handles them in the same call.
void Engine::ProcessStarts() {
    while (!m_StartQueue.empty()) {
        std::vector<Ref<Behaviour>> queue;
        queue.swap(m_StartQueue);
        for (auto& r : queue) {
            Behaviour* b = r.get();
            if (!b) continue;
            b->m_StartQueued = false;
            if (!b->m_Entered || b->m_Started) continue;
            b->m_Started = true;
            GuardedCall([&] { b->Start(); });
            // Start may have destroyed or deactivated the behaviour, so both are checked again
            // before it joins the phase lists.
            if (r && b->m_Entered) AddToPhases(b);
        }
    }
}

void Engine::QueueStart(Behaviour* b) {
    if (b->m_StartQueued) return;
    b->m_StartQueued = true;
    m_StartQueue.emplace_back(b);
}

// Stores the position in each list the behaviour joins, so RemoveFromPhases can clear it without a
// search.
void Engine::AddToPhases(Behaviour* b) {
    if (b->m_InPhases) return;
    b->m_InPhases = true;
    for (int s = 0; s < 3; ++s) {
        if (!(b->m_Phases & kSlotFlag[s])) continue;
        b->m_PhaseIndex[s] = static_cast<int>(m_Phases[s].items.size());
        m_Phases[s].items.push_back(b);
    }
}

void Engine::RemoveFromPhases(Behaviour* b) {
    if (!b->m_InPhases) return;
    b->m_InPhases = false;
    for (int s = 0; s < 3; ++s) {
        int i = b->m_PhaseIndex[s];
        if (i < 0) continue;
        m_Phases[s].items[static_cast<size_t>(i)] = nullptr;
        m_Phases[s].holes++;
        b->m_PhaseIndex[s] = -1;
        // While the phase is running the hole must stay, since closing it would shift behaviours
        // under the loop's index; RunPhase then compacts at its end.
        if (m_PhaseDepth[s] == 0) m_Phases[s].Compact(s);
    }
}

// Closes the holes while keeping the order, and updates the stored positions: [A, null, C] becomes
// [A, C], and C's index goes from 2 to 1.
void Engine::PhaseList::Compact(int slot) {
    if (holes == 0) return;
    size_t w = 0;
    for (size_t r = 0; r < items.size(); ++r) {
        if (!items[r]) continue;
        items[w] = items[r];
        items[w]->m_PhaseIndex[slot] = static_cast<int>(w);
        ++w;
    }
    items.resize(w);
    holes = 0;
}

void Engine::RunPhase(int slot) {
    PhaseList& list = m_Phases[slot];
    ++m_PhaseDepth[slot];
    const size_t n = list.items.size();  // behaviours added now wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = list.items[i];
        if (!b) continue;
        try {
            switch (slot) {
                case kUpdate:
                    b->Update();
                    break;
                case kFixed:
                    b->FixedUpdate();
                    break;
                default:
                    b->LateUpdate();
                    break;
            }
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
    }
    // The depth is a counter so that only the outermost run of a slot compacts it.
    if (--m_PhaseDepth[slot] == 0) list.Compact(slot);
}

// ---- coroutines -------------------------------------------------------------------------

CoroutineHandle Engine::StartCoroutine(Behaviour* owner, Coroutine c) {
    auto root = c.Release();
    if (!root) return {};
    auto task = std::make_unique<detail::CoroutineTask>();
    task->id = m_NextTaskId++;
    task->owner = owner;
    task->ownerRaw = owner;
    task->root = root;
    task->leaf = root;
    detail::CoroutineTask* raw = task.get();
    m_Tasks.push_back(std::move(task));
    uint64_t id = raw->id;
    ResumeTask(*raw);
    return CoroutineHandle{id};
}

// Resumes the innermost frame, and goes on in the loop as long as frames hand over to each other
// without a wait. The previous current task is restored at the end because a coroutine may start
// another one while it runs.
void Engine::ResumeTask(detail::CoroutineTask& t) {
    detail::CoroutineTask* prev = detail::CurrentCoroutineTask();
    detail::SetCurrentCoroutineTaskInternal(&t);
    t.wait = detail::WaitKind::None;
    t.predicate = nullptr;
    t.running = true;
    do {
        t.handoff = false;
        t.leaf.resume();
    } while (t.handoff && !t.done && !t.cancelled);
    t.running = false;
    detail::SetCurrentCoroutineTaskInternal(prev);
    // The frame is destroyed only here, after resume() has returned, even if the coroutine stopped
    // itself. Nested coroutines are held by objects in their parent's frame, so destroying the
    // root frees them too.
    if ((t.done || t.cancelled) && t.root) {
        t.root.destroy();
        t.root = {};
        t.done = true;
    }
}

void Engine::ResumeCoroutines(int waitKindInt) {
    auto phase = static_cast<detail::WaitKind>(waitKindInt);
    const int frame = Time::frameCount();
    const double now = Time::timeAsDouble();
    const double real = Time::realtimeSinceStartupAsDouble();
    // Tasks started during this pass are left out, as they have already run to their first wait.
    // Growth of the vector does not move the tasks themselves, so `t` stays valid.
    const size_t n = m_Tasks.size();
    for (size_t i = 0; i < n; ++i) {
        detail::CoroutineTask* t = m_Tasks[i].get();
        if (!t->root || t->done || t->cancelled || t->running) continue;
        bool due = false;
        switch (t->wait) {
            case detail::WaitKind::EndOfFrame:
                due = phase == detail::WaitKind::EndOfFrame;
                break;
            case detail::WaitKind::FixedUpdate:
                due = phase == detail::WaitKind::FixedUpdate;
                break;
            default:
                if (phase != detail::WaitKind::None || t->resumeAfterFrame >= frame) break;
                if (t->wait == detail::WaitKind::NextFrame)
                    due = true;
                else if (t->wait == detail::WaitKind::ScaledTime)
                    due = now >= t->until;
                else if (t->wait == detail::WaitKind::RealTime)
                    due = real >= t->until;
                else if (t->wait == detail::WaitKind::Until) {
                    // A predicate that throws is logged and leaves `due` false, so it is asked
                    // again next frame.
                    GuardedCall([&] { due = !t->predicate || t->predicate(); });
                }
                break;
        }
        if (!due) continue;
        if (!t->owner) {
            t->cancelled = true;
            continue;
        }
        ResumeTask(*t);
    }
}

void Engine::StopCoroutine(CoroutineHandle h) {
    for (auto& t : m_Tasks) {
        if (t->id != h.id) continue;
        t->cancelled = true;
        // A running frame cannot be destroyed under itself; the flag makes ResumeTask do it once
        // the frame suspends.
        if (!t->running && t->root) {
            t->root.destroy();
            t->root = {};
        }
    }
}

void Engine::StopCoroutinesOf(const Behaviour* owner) {
    for (auto& t : m_Tasks) {
        if (t->ownerRaw != owner || t->cancelled) continue;
        t->cancelled = true;
        if (!t->running && t->root) {
            t->root.destroy();
            t->root = {};
        }
    }
}

size_t Engine::runningCoroutines() const {
    size_t n = 0;
    for (auto& t : m_Tasks) n += (t->root && !t->done && !t->cancelled);
    return n;
}

// The only sweep that erases single tasks. It runs outside the resume loops, whose indices and
// pointers rely on entries staying in place.
void Engine::ReapTasks() {
    std::erase_if(m_Tasks, [](const std::unique_ptr<detail::CoroutineTask>& t) {
        if (t->running) return false;
        if (!t->root || t->done || t->cancelled || !t->owner) return true;
        return false;
    });
}

// ---- invokes ----------------------------------------------------------------------------

void Engine::AddInvoke(Behaviour* owner, std::string method, float delay, float repeat) {
    auto e = std::make_unique<detail::InvokeEntry>();
    e->target = owner;
    e->targetRaw = owner;
    e->method = std::move(method);
    // A negative delay counts as zero.
    e->due = Time::timeAsDouble() + std::max(0.0f, delay);
    e->repeat = repeat;
    e->seq = m_InvokeSeq++;
    m_Invokes.push_back(std::move(e));
}

void Engine::CancelInvokes(const Behaviour* owner, std::string_view method, bool all) {
    for (auto& e : m_Invokes)
        if (e->targetRaw == owner && (all || e->method == method)) e->cancelled = true;
}

bool Engine::IsInvoking(const Behaviour* owner, std::string_view method, bool any) const {
    for (auto& e : m_Invokes)
        if (!e->cancelled && e->targetRaw == owner && e->target && (any || e->method == method)) return true;
    return false;
}

// Collects the due entries first, then calls them by due time and, for equal times, in the order
// they were added. Invokes added by the called methods are not in this list and wait for the next
// call.
void Engine::RunInvokes() {
    const double now = Time::timeAsDouble();
    std::vector<detail::InvokeEntry*> due;
    for (auto& e : m_Invokes)
        if (!e->cancelled && e->due <= now) due.push_back(e.get());
    std::stable_sort(due.begin(), due.end(),
                     [](auto* a, auto* b) { return a->due != b->due ? a->due < b->due : a->seq < b->seq; });
    auto& reg = ComponentRegistry::Get();
    for (detail::InvokeEntry* e : due) {
        // A method called earlier in this loop may have cancelled this entry.
        if (e->cancelled) continue;
        Behaviour* b = e->target.get();
        if (!b) {
            e->cancelled = true;
            continue;
        }
        // Rescheduled before the call, so a cancel from inside the method holds. Each entry fires
        // at most once per call: due at 1.0 with a repeat of 0.5 and a time of 2.1, it moves to
        // 1.5 and fires again next frame.
        if (e->repeat > 0)
            e->due += e->repeat;
        else
            e->cancelled = true;
        const ComponentRegistry::MethodFn* m = reg.FindMethod(b, e->method);
        if (!m) {
            Debug::LogErrorFormat("Trying to Invoke method: {}.{} couldn't be called.", b->TypeName(),
                                  e->method);
            e->cancelled = true;
            continue;
        }
        GuardedCall([&] { (*m)(b, MethodArg{}); });
    }
    // Erasing waits until here because `due` holds raw pointers to the entries.
    std::erase_if(m_Invokes,
                  [](const std::unique_ptr<detail::InvokeEntry>& e) { return e->cancelled || !e->target; });
}

// ---- destruction ------------------------------------------------------------------------

void Engine::ScheduleDestroy(Object* o, float delaySeconds) {
    if (!o) return;
    if (delaySeconds <= 0) {
        // The flag keeps an object from being queued twice for immediate destruction. Delayed
        // requests do not set it, so an object with a delay running can still be destroyed at
        // once.
        if (o->m_DestroyPending) return;
        o->m_DestroyPending = true;
    }
    m_DestroyQueue.push_back({Ref<Object>(o), Time::timeAsDouble() + std::max(0.0f, delaySeconds)});
}

void Engine::ProcessDestroyQueue() {
    const double now = Time::timeAsDouble();
    // OnDestroy may destroy more objects: those join the queue and go in the same pass.
    for (size_t guard = 0; guard < 16; ++guard) {
        std::vector<PendingDestroy> due;
        // Entries still waiting move to the front; those due, or whose target is gone, end up
        // behind `it`. They leave the queue before anything is destroyed, because DestroyImmediate
        // can lead to new entries in it.
        auto it =
            std::stable_partition(m_DestroyQueue.begin(), m_DestroyQueue.end(),
                                  [now](const PendingDestroy& p) { return p.target && p.dueTime > now; });
        for (auto j = it; j != m_DestroyQueue.end(); ++j)
            if (j->target) due.push_back(*j);
        m_DestroyQueue.erase(it, m_DestroyQueue.end());
        if (due.empty()) break;
        for (auto& p : due)
            if (Object* o = p.target.get()) Object::DestroyImmediate(o);
    }
}

// Destroys what is due, or everything queued when ignoreDelays is set. It makes one pass only:
// objects queued while it runs stay in the queue.
void Engine::FlushDestroyQueue(bool ignoreDelays) {
    std::vector<PendingDestroy> all;
    all.swap(m_DestroyQueue);
    for (auto& p : all) {
        if (!ignoreDelays && p.dueTime > Time::timeAsDouble()) {
            m_DestroyQueue.push_back(p);
            continue;
        }
        if (Object* o = p.target.get()) Object::DestroyImmediate(o);
    }
}

// ---- assets -----------------------------------------------------------------------------

void Engine::AdoptAsset(std::unique_ptr<Asset> asset) {
    m_Assets.push_back(std::move(asset));
}

bool Engine::ReleaseAssetInternal(Asset* asset) {
    for (auto it = m_Assets.begin(); it != m_Assets.end(); ++it) {
        if (it->get() == asset) {
            // Moved out first, so the asset is destroyed on return, after the list is consistent
            // again.
            std::unique_ptr<Asset> owned = std::move(*it);
            m_Assets.erase(it);
            return true;
        }
    }
    return false;
}

}  // namespace engine
