/*
 * Runs a controller's layered state machines and turns them into local poses on transforms. An
 * update goes layer by layer: it advances the playbacks, fires clip events, completes a finished
 * cross-fade and then looks for a new transition; once every layer is done, ApplyPose samples,
 * blends and writes. Parameter values and layer playbacks are built on demand by EnsureRuntime,
 * which has to run before they are indexed, and they share their indices with the controller's own
 * lists. Event handlers may change the animator in mid-update, so a version counter tells the
 * running update to stop. Transform slots and clip bindings are cached apart from this and survive
 * a rebuild.
 */
#include "engine/animation/Animator.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/serialize/FieldVisitor.h"
#include "engine/serialize/RefCodec.h"

namespace engine {

using PType = AnimatorControllerParameterType;

bool AnimatorStateInfo::IsName(std::string_view n) const {
    // An info for a layer with nothing playing has an empty name and matches no query, not even
    // "".
    if (name.empty()) return false;
    if (n == name) return true;
    // The size test comes first so that the dot can be indexed within range. For layer "Base" and
    // state "Run", "Base.Run" has 4 + 1 + 3 = 8 characters.
    return n.size() == layerName.size() + 1 + name.size() && n.substr(0, layerName.size()) == layerName &&
           n[layerName.size()] == '.' && n.substr(layerName.size() + 1) == name;
}

void Animator::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("controller", m_Controller);
    v.Field("speed", speed);
    v.Field("updateMode", updateMode);
    v.Field("keepAnimatorStateOnDisable", keepAnimatorStateOnDisable);
}

void Animator::SetController(AnimatorController* controller) {
    m_Controller = controller;
    // Dropping the flag forces a rebuild even when the same controller is set again, which is what
    // restarts it. With null, EnsureRuntime empties the parameters and layers instead.
    m_HasRuntime = false;
    EnsureRuntime();
}

// Const, with mutable state behind it, so that getters can build the runtime on first use. False
// means there is no controller, and callers must then not index m_Params or m_Layers.
bool Animator::EnsureRuntime() const {
    AnimatorController* c = m_Controller.get();
    if (!c) {
        m_HasRuntime = false;
        m_Params.clear();
        m_Layers.clear();
        return false;
    }
    // Comparing with m_Built catches a controller that was replaced without SetController, for
    // example through the visited field.
    if (!m_HasRuntime || m_Built.get() != c) BuildRuntime();
    return true;
}

// Sizes the parameter and layer lists to match the controller and resets them. Each layer begins
// in its default state at time 0 with no transition, and its fresh flag set, so an event at time 0
// still fires.
void Animator::BuildRuntime() const {
    const AnimatorController* c = m_Controller.get();
    m_Built = m_Controller;
    m_HasRuntime = true;
    m_Params.assign(c->parameters.size(), {});
    for (size_t i = 0; i < c->parameters.size(); ++i) {
        const auto& p = c->parameters[i];
        m_Params[i] = {p.defaultFloat, p.defaultInt, p.defaultBool};
    }
    m_Layers.assign(c->layers.size(), {});
    for (size_t i = 0; i < c->layers.size(); ++i) {
        m_Layers[i].current.state = c->layers[i].defaultState;
        // Layer 0 ignores its default weight, in line with SetLayerWeight, which leaves that layer
        // alone.
        m_Layers[i].weight = i == 0 ? 1.0f : c->layers[i].defaultWeight;
    }
    // FireEvents and UpdateAnimation compare this counter around handler calls, because the
    // reassigned m_Layers makes the playbacks they were working on meaningless.
    const_cast<Animator*>(this)->m_RuntimeVersion++;
}

// ---- parameters ----

const std::vector<AnimatorControllerParameter>& Animator::parameters() const {
    // Static, so the returned reference stays valid when there is no controller.
    static const std::vector<AnimatorControllerParameter> kNone;
    const AnimatorController* c = m_Controller.get();
    return c ? c->parameters : kNone;
}

bool Animator::HasParameter(std::string_view name) const {
    const AnimatorController* c = m_Controller.get();
    return c && c->FindParameter(name) >= 0;
}

// Finds the value slot for a parameter, or logs a warning and returns null. The pointer leads into
// m_Params, so it must be used before anything can rebuild the runtime.
Animator::ParamValue* Animator::FindParam(std::string_view name, PType type, const char* what) const {
    if (!EnsureRuntime()) {
        Debug::LogWarning("Animator is not playing an AnimatorController");
        return nullptr;
    }
    const AnimatorController* c = m_Controller.get();
    int i = c->FindParameter(name);
    if (i < 0) {
        Debug::LogWarningFormat("Parameter '{}' does not exist.", name);
        return nullptr;
    }
    PType actual = c->parameters[static_cast<size_t>(i)].type;
    // Triggers keep their state in the same bool slot, so GetBool may read them. Writes need the
    // exact type: SetBool on a trigger is refused.
    const bool triggerAsBool =
        type == PType::Bool && actual == PType::Trigger && std::string_view(what) == "read";
    if (actual != type && !triggerAsBool) {
        Debug::LogWarningFormat("Parameter '{}' is a {} parameter, not a {}.", name,
                                ParameterTypeName(actual), ParameterTypeName(type));
        return nullptr;
    }
    return &m_Params[static_cast<size_t>(i)];
}

void Animator::SetBool(std::string_view name, bool value) {
    if (auto* p = FindParam(name, PType::Bool, "write")) p->b = value;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (auto* p = FindParam(name, PType::Float, "write")) p->f = value;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (auto* p = FindParam(name, PType::Int, "write")) p->i = value;
}
void Animator::SetTrigger(std::string_view name) {
    // The flag stays set across updates until a transition that tests it is taken or ResetTrigger
    // clears it.
    if (auto* p = FindParam(name, PType::Trigger, "write")) p->b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (auto* p = FindParam(name, PType::Trigger, "write")) p->b = false;
}
bool Animator::GetBool(std::string_view name) const {
    auto* p = FindParam(name, PType::Bool, "read");
    return p && p->b;
}
float Animator::GetFloat(std::string_view name) const {
    auto* p = FindParam(name, PType::Float, "read");
    return p ? p->f : 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
    auto* p = FindParam(name, PType::Int, "read");
    return p ? p->i : 0;
}

// ---- layers and states ----

int Animator::GetLayerIndex(std::string_view name) const {
    const AnimatorController* c = m_Controller.get();
    return c ? c->FindLayer(name) : -1;
}

float Animator::GetLayerWeight(int layer) const {
    // EnsureRuntime has to come first, since layerCount reads the size of the list it builds.
    if (!EnsureRuntime() || layer < 0 || layer >= layerCount()) return 0;
    return m_Layers[static_cast<size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (!EnsureRuntime() || layer < 0 || layer >= layerCount()) {
        Debug::LogWarningFormat("Animator: no layer {}", layer);
        return;
    }
    // The base layer always plays at full weight.
    if (layer > 0) m_Layers[static_cast<size_t>(layer)].weight = Mathf::Clamp01(weight);
}

// A negative layer searches all layers in order and the first match wins. The outputs are written
// only on success.
bool Animator::FindStateByName(std::string_view name, int layer, int& outLayer, int& outState) const {
    if (!EnsureRuntime()) return false;
    const AnimatorController* c = m_Controller.get();
    for (int li = 0; li < static_cast<int>(c->layers.size()); ++li) {
        if (layer >= 0 && li != layer) continue;
        const auto& L = c->layers[static_cast<size_t>(li)];
        std::string_view n = name;
        // The strict size test leaves at least one character after the dot. If the part after
        // "Layer." names no state, the whole text is tried below, so a state whose own name
        // contains a dot is still found.
        if (n.size() > L.name.size() + 1 && n.substr(0, L.name.size()) == L.name && n[L.name.size()] == '.') {
            int s = L.FindState(n.substr(L.name.size() + 1));
            if (s >= 0) {
                outLayer = li;
                outState = s;
                return true;
            }
        }
        int s = L.FindState(n);
        if (s >= 0) {
            outLayer = li;
            outState = s;
            return true;
        }
    }
    return false;
}

bool Animator::HasState(int layer, std::string_view state) const {
    int l, s;
    return FindStateByName(state, layer, l, s);
}

// Seconds one pass takes, without the animator's own speed. A 2 s clip at state speed -0.5 gives 4
// s. A missing or empty clip counts as 1 s, and a state speed of 0 falls back to the plain clip
// length, which avoids a division by zero.
float Animator::StateSeconds(int layer, int state) const {
    const AnimatorState& s =
        m_Controller->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
    const AnimationClip* clip = s.clip.get();
    float len = clip && clip->length > 0 ? clip->length : 1.0f;
    float sp = Mathf::Abs(s.speed);
    return sp > 0 ? len / sp : len;
}

void Animator::StartTransition(int layer, int state, float seconds, float normalizedTime) {
    LayerRuntime& L = m_Layers[static_cast<size_t>(layer)];
    if (seconds <= 0) {
        // An instant change also cancels a running fade. L.next keeps its old content, which is
        // why readers check inTransition before using it.
        L.inTransition = false;
        L.current = Playback{state, normalizedTime, normalizedTime, true};
        return;
    }
    // The current state keeps playing underneath as the fade's source. Starting another fade in
    // the middle of one replaces the destination and restarts the clock, with the same source
    // state.
    L.next = Playback{state, normalizedTime, normalizedTime, true};
    L.inTransition = true;
    L.elapsed = 0;
    L.duration = seconds;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    int l, s;
    if (!FindStateByName(state, layer, l, s)) {
        Debug::LogWarningFormat("Animator.Play: State could not be found: '{}'", state);
        return;
    }
    LayerRuntime& L = m_Layers[static_cast<size_t>(l)];
    if (normalizedTime == kKeepTime) {
        // Replaying the state that already plays is a no-op, but during a fade the call goes on:
        // it drops the fade and restarts the state from 0.
        if (L.current.state == s && !L.inTransition) return;
        normalizedTime = 0;
    }
    StartTransition(l, s, 0, normalizedTime);
}

void Animator::CrossFadeInFixedTime(std::string_view state, float seconds, int layer, float normalizedTime) {
    int l, s;
    if (!FindStateByName(state, layer, l, s)) {
        Debug::LogWarningFormat("Animator.CrossFade: State could not be found: '{}'", state);
        return;
    }
    if (normalizedTime == kKeepTime) normalizedTime = 0;
    StartTransition(l, s, seconds, normalizedTime);
}

void Animator::CrossFade(std::string_view state, float normalizedDuration, int layer, float normalizedTime) {
    int l, s;
    if (!FindStateByName(state, layer, l, s)) {
        Debug::LogWarningFormat("Animator.CrossFade: State could not be found: '{}'", state);
        return;
    }
    const LayerRuntime& L = m_Layers[static_cast<size_t>(l)];
    // The fraction refers to the state being left, not the one being entered: 0.25 of a 2 s state
    // fades over 0.5 s.
    float seconds = normalizedDuration * StateSeconds(l, L.current.state);
    if (normalizedTime == kKeepTime) normalizedTime = 0;
    StartTransition(l, s, seconds, normalizedTime);
}

AnimatorStateInfo Animator::Info(int layer, const Playback& p) const {
    AnimatorStateInfo info;
    const auto& L = m_Controller->layers[static_cast<size_t>(layer)];
    info.layerName = L.name;
    // The layer name is already filled in here, so an idle layer still reports which layer it is.
    if (p.state < 0) return info;
    const AnimatorState& s = L.states[static_cast<size_t>(p.state)];
    info.name = s.name;
    info.normalizedTime = p.normalizedTime;
    info.length = StateSeconds(layer, p.state);
    info.speed = s.speed;
    info.loop = s.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (!EnsureRuntime() || layer < 0 || layer >= layerCount()) {
        Debug::LogWarningFormat("Animator: no layer {}", layer);
        return {};
    }
    return Info(layer, m_Layers[static_cast<size_t>(layer)].current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (!EnsureRuntime() || layer < 0 || layer >= layerCount()) {
        Debug::LogWarningFormat("Animator: no layer {}", layer);
        return {};
    }
    const LayerRuntime& L = m_Layers[static_cast<size_t>(layer)];
    if (!L.inTransition) return {};
    return Info(layer, L.next);
}

bool Animator::IsInTransition(int layer) const {
    if (!EnsureRuntime() || layer < 0 || layer >= layerCount()) return false;
    return m_Layers[static_cast<size_t>(layer)].inTransition;
}

// ---- the update ----

void Animator::OnEnable() {
    EnsureRuntime();
}

void Animator::OnDisable() {
    // The rebuild itself waits for the next EnsureRuntime, normally the one in OnEnable. Clearing
    // the flag also stops an update whose event handler disabled this animator.
    if (!keepAnimatorStateOnDisable) m_HasRuntime = false;
}

void Animator::Update() {
    UpdateAnimation(updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime()
                                                                   : Time::deltaTime());
}

// Moves a playback on by dt, which already includes the animator's speed. With a 2 s clip at state
// speed 1, dt 0.1 adds 0.05. The time is not wrapped or clamped here: 2.25 means a quarter into
// the third pass, and event and exit-time checks rely on those whole loops.
void Animator::Advance(int layer, Playback& p, float dt) {
    if (p.state < 0) return;
    const AnimatorState& s =
        m_Controller->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(p.state)];
    const AnimationClip* clip = s.clip.get();
    float len = clip && clip->length > 0 ? clip->length : 1.0f;
    // The old time opens the window that FireEvents and ExitTimeReached examine, so this must
    // precede the addition.
    p.previousTime = p.normalizedTime;
    p.normalizedTime += dt * s.speed / len;
}

// Fires the events passed from previousTime to normalizedTime, in time order, once per
// crossing; a loop that wraps fires the events of both passes. Answers false when an event
// handler rebuilt or destroyed this animator.
bool Animator::FireEvents(int layer, const Playback& p) {
    if (p.state < 0) return true;
    const AnimatorState& s =
        m_Controller->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(p.state)];
    const AnimationClip* clip = s.clip.get();
    if (!clip || clip->events.empty() || clip->length <= 0) return true;
    float from = p.previousTime, to = p.normalizedTime;
    if (to < from) return true;  // played backwards: events only fire forwards
    // A playback that has just started includes its start time; later updates exclude it, because
    // the previous window already covered it.
    const bool inclusive = p.fresh;
    if (to == from && !inclusive) return true;
    // A long hitch fires at most a few passes, not hundreds.
    // Passes are counted in doubles: a runaway speed must not overflow an integer.
    if (!std::isfinite(from) || !std::isfinite(to)) return true;
    constexpr double kMaxPasses = 4;
    // Each pass number offsets the event times. A looping move from 0.9 to 1.2 covers passes 0 and
    // 1, so events at fractions 0.95 and 0.1 both fire, in that order. A state that does not loop
    // has pass 0 alone.
    double firstPass = s.loop ? std::floor(double(from)) : 0.0;
    const double lastPass = s.loop ? std::floor(double(to)) : 0.0;
    // Keeps the latest passes: from 0.5 to 10.2 the first pass becomes 10 - 4 + 1 = 7, and passes
    // 7 to 10 are played.
    if (lastPass - firstPass >= kMaxPasses) firstPass = lastPass - kMaxPasses + 1;
    Ref<Animator> self = this;
    const uint64_t version = m_RuntimeVersion;
    // Copy: a handler may swap the controller (and with it the clip).
    const std::vector<AnimationEvent> events = clip->events;
    const int passes = static_cast<int>(lastPass - firstPass) + 1;  // 1 .. kMaxPasses
    for (int k = 0; k < passes; ++k) {
        const double pass = firstPass + k;
        for (const AnimationEvent& e : events) {
            const double at = pass + double(e.time) / double(clip->length);
            bool after = inclusive ? at >= from : at > from;
            // The window is open at the start and closed at the end, so an event exactly at `to`
            // fires now and is not repeated by the next window.
            if (!after || at > to) continue;
            if (!gameObject()->SendMessage(e.functionName, e.argument))
                Debug::LogErrorFormat("'{}' AnimationEvent has no receiver on '{}' (clip '{}').",
                                      e.functionName, gameObject()->name(), clip->name());
            // self is tested before any member is read, as the handler may have destroyed the
            // animator. The flag is needed beside the version because disabling, or setting a null
            // controller, clears it without raising the counter.
            if (!self || version != m_RuntimeVersion || !m_HasRuntime) return false;
        }
    }
    return true;
}

// All conditions must hold, so a transition without conditions passes at once. Reading a trigger
// here does not spend it.
bool Animator::ConditionsHold(const AnimatorStateTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const ParamValue& v = m_Params[static_cast<size_t>(c.parameter)];
        PType type = m_Controller->parameters[static_cast<size_t>(c.parameter)].type;
        float value = type == PType::Float ? v.f : static_cast<float>(v.i);
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = v.b;
                break;
            case AnimatorConditionMode::IfNot:
                ok = !v.b;
                break;
            case AnimatorConditionMode::Greater:
                ok = value > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = value < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                // The threshold is stored as a float and rounded to the nearest integer: 1.6
                // compares as 2.
                ok = v.i == static_cast<int>(std::lround(c.threshold));
                break;
            case AnimatorConditionMode::NotEqual:
                ok = v.i != static_cast<int>(std::lround(c.threshold));
                break;
        }
        if (!ok) return false;
    }
    return true;
}

bool Animator::ExitTimeReached(const AnimatorStateTransition& t, int layer, const Playback& p) const {
    if (!t.hasExitTime) return true;
    const AnimatorState& s =
        m_Controller->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(p.state)];
    if (s.loop && t.exitTime < 1.0f) {
        // Once per loop, when the pass crosses the exit time.
        return std::floor(p.normalizedTime - t.exitTime) > std::floor(p.previousTime - t.exitTime);
    }
    // Without looping, or with an exit time of 1 or more, the test stays true once the time has
    // been reached, so conditions may follow later.
    return p.normalizedTime >= t.exitTime;
}

void Animator::EvaluateTransitions(int layer) {
    LayerRuntime& L = m_Layers[static_cast<size_t>(layer)];
    // A running fade blocks new transitions on its layer. Triggers set meanwhile stay set and can
    // act once it has ended.
    if (L.inTransition || L.current.state < 0) return;
    const AnimatorControllerLayer& def = m_Controller->layers[static_cast<size_t>(layer)];
    const AnimatorStateTransition* chosen = nullptr;
    // List order is priority, and transitions from any state come before the current state's own.
    // Their exit time is not consulted.
    for (const auto& t : def.anyStateTransitions) {
        // Without this, a bool condition that stays true would keep restarting the state it leads
        // to.
        if (t.destination == L.current.state && !t.canTransitionToSelf) continue;
        if (ConditionsHold(t)) {
            chosen = &t;
            break;
        }
    }
    if (!chosen) {
        for (const auto& t : def.states[static_cast<size_t>(L.current.state)].transitions) {
            if (ConditionsHold(t) && ExitTimeReached(t, layer, L.current)) {
                chosen = &t;
                break;
            }
        }
    }
    if (!chosen) return;
    // A trigger is spent by the transition it fires.
    for (const AnimatorCondition& c : chosen->conditions)
        if (m_Controller->parameters[static_cast<size_t>(c.parameter)].type == PType::Trigger)
            m_Params[static_cast<size_t>(c.parameter)].b = false;
    float seconds =
        chosen->hasFixedDuration ? chosen->duration : chosen->duration * StateSeconds(layer, L.current.state);
    // The offset is the destination's normalised start time. The new playback first advances in
    // the next update, but this update's pose already uses it: in full for an instant change, at
    // weight 0 for a fade.
    StartTransition(layer, chosen->destination, seconds, chosen->offset);
}

void Animator::UpdateAnimation(float deltaTime) {
    if (!EnsureRuntime()) return;
    // The animator's speed scales fades as well, since elapsed grows by this dt: at speed 2 a 1 s
    // fade takes half a second.
    const float dt = deltaTime * speed;
    Ref<Animator> self = this;
    const uint64_t version = m_RuntimeVersion;
    for (int li = 0; li < layerCount(); ++li) {
        LayerRuntime& L = m_Layers[static_cast<size_t>(li)];
        Advance(li, L.current, dt);
        if (L.inTransition) {
            Advance(li, L.next, dt);
            L.elapsed += dt;
        }
        // On false, L may no longer describe a live runtime, so the update ends at once and writes
        // no pose.
        if (!FireEvents(li, L.current)) return;
        L.current.fresh = false;
        if (L.inTransition) {
            if (!FireEvents(li, L.next)) return;
            L.next.fresh = false;
            if (L.elapsed >= L.duration) {
                // Copies the times along with the state, so playback continues where the fade left
                // it. The fresh flag is already cleared, which keeps start events from firing
                // twice.
                L.current = L.next;
                L.inTransition = false;
            }
        }
        if (!self || version != m_RuntimeVersion) return;
        EvaluateTransitions(li);
    }
    // Posing after the layer loop means handlers and transitions of every layer are settled before
    // a transform is written.
    ApplyPose();
}

// ---- posing ----

const std::vector<int>& Animator::SlotsFor(const AnimationClip* clip) {
    ClipBinding& cb = m_ClipBindings[clip->GetInstanceID()];
    // A changed track count is what triggers a new binding; other edits to the paths need Rebind.
    if (cb.trackCount == clip->tracks.size() && cb.slots.size() == clip->tracks.size()) return cb.slots;
    cb.trackCount = clip->tracks.size();
    cb.slots.clear();
    for (const ClipTrack& track : clip->tracks) {
        // The -1 stays in the map when the path is not found, so the search is not repeated each
        // frame. A child added later is picked up after Rebind.
        auto [it, added] = m_SlotByPath.try_emplace(track.path, -1);
        if (added) {
            Transform* t = track.path.empty() ? transform() : transform()->Find(track.path);
            if (t) {
                it->second = static_cast<int>(m_Slots.size());
                // The rest pose is read once, before this animator first writes to the transform
                // through this slot.
                m_Slots.push_back({t, {t->localPosition(), t->localRotation(), t->localScale(), 0}});
            }
        }
        cb.slots.push_back(it->second);
    }
    return cb.slots;
}

namespace {

// Moves `into` towards `from` by weight w for every part `from` has; parts that `into` lacks
// start from the rest pose, so a partial layer never drifts frame after frame.
void Blend(LocalPose& dst, const LocalPose& s, const LocalPose& rest, float w) {
    if (s.mask & LocalPose::kPosition) {
        // With rest 2, target 4 and weight 0.5 the result is 3 in every frame. Starting from the
        // transform's live value would give 3, then 3.5, then 3.75.
        Vector3 a = (dst.mask & LocalPose::kPosition) ? dst.position : rest.position;
        dst.position = Vector3::LerpUnclamped(a, s.position, w);
    }
    if (s.mask & LocalPose::kRotation) {
        Quaternion a = (dst.mask & LocalPose::kRotation) ? dst.rotation : rest.rotation;
        dst.rotation = w >= 1.0f ? s.rotation : Quaternion::Slerp(a, s.rotation, w);
    }
    if (s.mask & LocalPose::kScale) {
        Vector3 a = (dst.mask & LocalPose::kScale) ? dst.scale : rest.scale;
        dst.scale = Vector3::LerpUnclamped(a, s.scale, w);
    }
    dst.mask |= s.mask;
}

}  // namespace

void Animator::SamplePlayback(int layer, const Playback& p, std::vector<LocalPose>& out) {
    // Cleared before the early returns, so a state without a clip contributes nothing from the
    // previous layer or frame. Old values may remain but count for nothing without their mask
    // bits.
    for (LocalPose& pose : out) pose.mask = 0;
    if (p.state < 0) return;
    const AnimatorState& s =
        m_Controller->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(p.state)];
    const AnimationClip* clip = s.clip.get();
    if (!clip) return;
    const std::vector<int>& slots = SlotsFor(clip);
    if (out.size() < m_Slots.size()) out.resize(m_Slots.size());
    // The state's loop setting decides between wrapping and clamping here, not the clip's.
    const float time = clip->ClipTime(p.normalizedTime, s.loop);
    for (size_t i = 0; i < clip->tracks.size(); ++i)
        if (slots[i] >= 0)
            AnimationClip::SampleTrack(clip->tracks[i], time, out[static_cast<size_t>(slots[i])]);
}

void Animator::ApplyPose() {
    // Bind every clip first, so that the pose buffers cover all slots.
    for (int li = 0; li < layerCount(); ++li) {
        const LayerRuntime& L = m_Layers[static_cast<size_t>(li)];
        const auto& states = m_Controller->layers[static_cast<size_t>(li)].states;
        // L.next counts only during a transition; otherwise it may still hold the destination of
        // an earlier one.
        for (const Playback* p : {&L.current, &L.next})
            if (p->state >= 0 && (p == &L.current || L.inTransition))
                if (const AnimationClip* c = states[static_cast<size_t>(p->state)].clip.get()) SlotsFor(c);
    }
    // The slot count is fixed from here on: every clip sampled below is already bound, so the
    // three buffers and m_Slots have matching indices.
    const size_t n = m_Slots.size();
    m_Result.assign(n, LocalPose{});
    m_LayerPose.resize(n);
    m_StatePose.resize(n);
    for (int li = 0; li < layerCount(); ++li) {
        const LayerRuntime& L = m_Layers[static_cast<size_t>(li)];
        SamplePlayback(li, L.current, m_LayerPose);
        if (L.inTransition) {
            SamplePlayback(li, L.next, m_StatePose);
            // 0.1 s into a 0.4 s fade gives weight 0.25. Parts that the incoming state does not
            // animate keep the outgoing pose until the fade ends.
            const float w = Mathf::Clamp01(L.duration > 0 ? L.elapsed / L.duration : 1.0f);
            for (size_t i = 0; i < n; ++i)
                if (m_StatePose[i].mask) Blend(m_LayerPose[i], m_StatePose[i], m_Slots[i].rest, w);
        }
        // Later layers pull the result towards their own pose by their weight. At weight 0 a part
        // posed by lower layers is unchanged, while one that only this layer animates is held at
        // its rest pose.
        const float lw = li == 0 ? 1.0f : L.weight;
        for (size_t i = 0; i < n; ++i)
            if (m_LayerPose[i].mask) Blend(m_Result[i], m_LayerPose[i], m_Slots[i].rest, lw);
    }
    for (size_t i = 0; i < n; ++i) {
        const LocalPose& pose = m_Result[i];
        Transform* t = m_Slots[i].transform.get();
        // Transforms that are gone are skipped, and parts without a mask bit are left untouched
        // for other code to move.
        if (!t || !pose.mask) continue;
        if (pose.mask & LocalPose::kPosition) t->SetLocalPosition(pose.position);
        if (pose.mask & LocalPose::kRotation) t->SetLocalRotation(pose.rotation);
        if (pose.mask & LocalPose::kScale) t->SetLocalScale(pose.scale);
    }
}

}  // namespace engine
