/*
 * Builds a controller from a JSON tree, validating as it goes, and finds states, parameters and
 * layers by name. FromJson works in a fixed order, parameters, then inline clips, then layers,
 * because conditions turn parameter names into indices and states turn clip names into pointers.
 * Each parser receives a context path such as layers[0].states[2] for its messages and returns
 * false at the first problem, upon which FromJson drops the partial controller. Transitions and
 * conditions end up holding vector indices, not names, so reordering states or parameters
 * afterwards would silently redirect them.
 */
#include "engine/animation/AnimatorController.h"

#include <cmath>
#include <map>

#include "engine/animation/JsonFields.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace aj = animation_json;

const char* ParameterTypeName(AnimatorControllerParameterType type) {
    switch (type) {
        case AnimatorControllerParameterType::Float:
            return "Float";
        case AnimatorControllerParameterType::Int:
            return "Int";
        case AnimatorControllerParameterType::Bool:
            return "Bool";
        case AnimatorControllerParameterType::Trigger:
            return "Trigger";
    }
    // Reached only when the value is none of the four enumerators.
    return "?";
}

// Exact, case-sensitive linear search. ParseLayer also calls it on a partly filled layer to detect
// duplicates, so -1 is an ordinary answer as well as an error sign.
int AnimatorControllerLayer::FindState(std::string_view n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view n) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == n) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindLayer(std::string_view n) const {
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == n) return static_cast<int>(i);
    return -1;
}

namespace {

using Json = nlohmann::json;

// The type string selects which default field is read; the other defaults keep their initial
// values. A trigger has no default, and a "default" key on one is ignored.
bool ParseParameter(const Json& j, const std::string& ctx, AnimatorControllerParameter& p, std::string& err) {
    // The comma operator stores the message first and then yields false as the return value; the
    // same idiom is used throughout the parsers.
    if (!j.is_object()) return err = ctx + ": expected an object", false;
    std::string type;
    if (!aj::String(j, ctx, "name", p.name, err, true)) return false;
    if (!aj::String(j, ctx, "type", type, err, true)) return false;
    if (type == "float") {
        p.type = AnimatorControllerParameterType::Float;
        return aj::Number(j, ctx, "default", p.defaultFloat, err);
    }
    if (type == "int") {
        p.type = AnimatorControllerParameterType::Int;
        return aj::Integer(j, ctx, "default", p.defaultInt, err);
    }
    if (type == "bool") {
        p.type = AnimatorControllerParameterType::Bool;
        return aj::Boolean(j, ctx, "default", p.defaultBool, err);
    }
    if (type == "trigger") {
        p.type = AnimatorControllerParameterType::Trigger;
        return true;
    }
    return err = ctx + ".type: unknown parameter type '" + type + "' (float, int, bool or trigger)", false;
}

// Stores the parameter as an index into c.parameters, so the whole parameter list must be parsed
// before any condition is.
bool ParseCondition(const Json& j, const std::string& ctx, const AnimatorController& c,
                    AnimatorCondition& cond, std::string& err) {
    if (!j.is_object()) return err = ctx + ": expected an object", false;
    std::string param, mode;
    if (!aj::String(j, ctx, "parameter", param, err, true)) return false;
    cond.parameter = c.FindParameter(param);
    if (cond.parameter < 0) return err = ctx + ".parameter: no parameter named '" + param + "'", false;
    const auto type = c.parameters[static_cast<size_t>(cond.parameter)].type;
    const bool flag =
        type == AnimatorControllerParameterType::Bool || type == AnimatorControllerParameterType::Trigger;
    // Bool and trigger conditions may leave the mode out and get "if". For a float or int the
    // empty string survives a missing key and ends in the unknown-mode error below, which makes
    // the mode mandatory there.
    mode = flag ? "if" : "";
    if (!aj::String(j, ctx, "mode", mode, err)) return false;
    if (mode == "if")
        cond.mode = AnimatorConditionMode::If;
    else if (mode == "ifNot")
        cond.mode = AnimatorConditionMode::IfNot;
    else if (mode == "greater")
        cond.mode = AnimatorConditionMode::Greater;
    else if (mode == "less")
        cond.mode = AnimatorConditionMode::Less;
    else if (mode == "equals")
        cond.mode = AnimatorConditionMode::Equals;
    else if (mode == "notEqual")
        cond.mode = AnimatorConditionMode::NotEqual;
    else
        return err =
                   ctx + ".mode: unknown mode '" + mode + "' (if, ifNot, greater, less, equals or notEqual)",
               false;
    const bool flagMode = cond.mode == AnimatorConditionMode::If || cond.mode == AnimatorConditionMode::IfNot;
    // Flag modes belong to bool and trigger, comparisons to float and int. For example, "greater"
    // on a bool gives flag true and flagMode false, so it is refused.
    if (flag != flagMode)
        return err = ctx + ".mode: '" + mode + "' does not apply to the " + ParameterTypeName(type) +
                     " parameter '" + param + "'",
               false;
    if (type == AnimatorControllerParameterType::Trigger && cond.mode == AnimatorConditionMode::IfNot)
        return err = ctx + ".mode: a trigger can only be tested with 'if'", false;
    if (type == AnimatorControllerParameterType::Float &&
        (cond.mode == AnimatorConditionMode::Equals || cond.mode == AnimatorConditionMode::NotEqual))
        return err = ctx + ".mode: a float parameter is compared with greater or less", false;
    // Number accepts a missing field, so the threshold's presence has to be checked here. On a
    // flag parameter it may be absent, but one that is present must still be a number.
    if (!flag && !j.contains("threshold")) return err = ctx + ".threshold: missing", false;
    return aj::Number(j, ctx, "threshold", cond.threshold, err);
}

// The destination is looked up in layer.states, so all states of the layer must be there before
// the first call. Serves both per-state and any-state transitions.
bool ParseTransition(const Json& j, const std::string& ctx, const AnimatorController& c,
                     const AnimatorControllerLayer& layer, AnimatorStateTransition& t, std::string& err) {
    if (!j.is_object()) return err = ctx + ": expected an object", false;
    std::string to;
    if (!aj::String(j, ctx, "to", to, err, true)) return false;
    t.destination = layer.FindState(to);
    if (t.destination < 0)
        return err = ctx + ".to: no state named '" + to + "' in layer '" + layer.name + "'", false;
    bool ok = true;
    // On failure Array returns a pointer to an empty array, never null, so the dereference holds
    // and ok alone reports the error.
    const Json& conds = *aj::Array(j, ctx, "conditions", err, ok);
    if (!ok) return false;
    for (size_t i = 0; i < conds.size(); ++i) {
        AnimatorCondition cond;
        if (!ParseCondition(conds[i], ctx + ".conditions[" + std::to_string(i) + "]", c, cond, err))
            return false;
        t.conditions.push_back(cond);
    }
    // Missing fields keep the struct's defaults: a transition with just "to" and one condition
    // gets a fixed duration of 0.25 and an offset of 0.
    if (!aj::Boolean(j, ctx, "hasExitTime", t.hasExitTime, err)) return false;
    if (!aj::Number(j, ctx, "exitTime", t.exitTime, err)) return false;
    if (!aj::Number(j, ctx, "duration", t.duration, err)) return false;
    if (!aj::Boolean(j, ctx, "fixedDuration", t.hasFixedDuration, err)) return false;
    if (!aj::Number(j, ctx, "offset", t.offset, err)) return false;
    if (!aj::Boolean(j, ctx, "canTransitionToSelf", t.canTransitionToSelf, err)) return false;
    // The sign test alone would let NaN through, since NaN < 0 is false. There is no upper limit,
    // so an exit time of 2.5 is accepted.
    if (!std::isfinite(t.exitTime) || t.exitTime < 0)
        return err = ctx + ".exitTime: must be 0 or more", false;
    if (!std::isfinite(t.duration) || t.duration < 0)
        return err = ctx + ".duration: must be 0 or more", false;
    // Negative offsets and offsets above 1 pass; only NaN and infinities are refused.
    if (!std::isfinite(t.offset)) return err = ctx + ".offset: must be finite", false;
    // Without either it would fire on every frame.
    if (t.conditions.empty() && !t.hasExitTime)
        return err = ctx + ": a transition needs a condition or an exit time", false;
    return true;
}

// The result is a borrowed pointer; an inline clip stays owned by the controller's ownedClips.
AnimationClip* ResolveClip(const std::string& ref, const std::map<std::string, AnimationClip*>& inlineClips) {
    if (auto it = inlineClips.find(ref); it != inlineClips.end()) return it->second;
    return Resources::Load<AnimationClip>(ref);
}

// Fills the layer in stages: states, then their transitions, then any-state transitions and the
// default state. On failure the layer is left partly filled and the caller must discard it. A
// missing name is allowed here, as FromJson supplies one.
bool ParseLayer(const Json& j, const std::string& ctx, AnimatorController& c,
                const std::map<std::string, AnimationClip*>& clips, AnimatorControllerLayer& layer,
                std::string& err) {
    if (!j.is_object()) return err = ctx + ": expected an object", false;
    if (!aj::String(j, ctx, "name", layer.name, err)) return false;
    if (!aj::Number(j, ctx, "weight", layer.defaultWeight, err)) return false;
    bool ok = true;
    const Json& states = *aj::Array(j, ctx, "states", err, ok);
    if (!ok) return false;
    if (states.empty()) return err = ctx + ".states: a layer needs at least one state", false;
    // Names first, so that transitions may point forward.
    for (size_t i = 0; i < states.size(); ++i) {
        std::string sc = ctx + ".states[" + std::to_string(i) + "]";
        if (!states[i].is_object()) return err = sc + ": expected an object", false;
        AnimatorState s;
        if (!aj::String(states[i], sc, "name", s.name, err, true)) return false;
        // The new state is not in the layer yet, so a match must be an earlier one. Unique names
        // keep "to" and "defaultState" unambiguous.
        if (layer.FindState(s.name) >= 0)
            return err = sc + ".name: a second state named '" + s.name + "'", false;
        std::string clip;
        if (!aj::String(states[i], sc, "clip", clip, err)) return false;
        if (!clip.empty()) {
            AnimationClip* found = ResolveClip(clip, clips);
            if (!found) return err = sc + ".clip: no clip '" + clip + "' inline or in the resources", false;
            s.clip = found;
            // Must come before "loop" is read below. The clip's flag acts as the default and the
            // state's own key overrides it: a looping clip with "loop": false plays once in this
            // state, while the clip itself is unchanged.
            s.loop = found->loop;
        }
        if (!aj::Number(states[i], sc, "speed", s.speed, err)) return false;
        // Zero and negative speeds are accepted.
        if (!std::isfinite(s.speed)) return err = sc + ".speed: must be finite", false;
        if (!aj::Boolean(states[i], sc, "loop", s.loop, err)) return false;
        layer.states.push_back(std::move(s));
    }
    // The index i matches in both lists because the first pass pushed exactly one state per JSON
    // entry or returned. State 0 can therefore name state 2 as its destination and get index 2.
    for (size_t i = 0; i < states.size(); ++i) {
        std::string sc = ctx + ".states[" + std::to_string(i) + "]";
        const Json& ts = *aj::Array(states[i], sc, "transitions", err, ok);
        if (!ok) return false;
        for (size_t k = 0; k < ts.size(); ++k) {
            AnimatorStateTransition t;
            if (!ParseTransition(ts[k], sc + ".transitions[" + std::to_string(k) + "]", c, layer, t, err))
                return false;
            layer.states[i].transitions.push_back(std::move(t));
        }
    }
    const Json& any = *aj::Array(j, ctx, "anyState", err, ok);
    if (!ok) return false;
    for (size_t k = 0; k < any.size(); ++k) {
        AnimatorStateTransition t;
        std::string tc = ctx + ".anyState[" + std::to_string(k) + "]";
        if (!ParseTransition(any[k], tc, c, layer, t, err)) return false;
        // ParseTransition lets an exit time stand in for conditions; any-state entries are held to
        // this stricter rule.
        if (t.conditions.empty()) return err = tc + ": an any-state transition needs a condition", false;
        layer.anyStateTransitions.push_back(std::move(t));
    }
    std::string def;
    if (!aj::String(j, ctx, "defaultState", def, err)) return false;
    // Without a name defaultState stays 0, the first state, which exists because an empty state
    // list was refused above.
    if (!def.empty()) {
        layer.defaultState = layer.FindState(def);
        if (layer.defaultState < 0) return err = ctx + ".defaultState: no state named '" + def + "'", false;
    }
    return true;
}

}  // namespace

// Each early return destroys c together with the inline clips parsed so far, so the caller gets a
// complete controller or nothing. On success err is left as it was passed in.
std::unique_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& j, std::string& err) {
    if (!j.is_object()) {
        err = "expected a controller object";
        return nullptr;
    }
    auto c = std::make_unique<AnimatorController>();
    bool ok = true;
    const Json& params = *aj::Array(j, "", "parameters", err, ok);
    if (!ok) return nullptr;
    for (size_t i = 0; i < params.size(); ++i) {
        AnimatorControllerParameter p;
        std::string pc = "parameters[" + std::to_string(i) + "]";
        if (!ParseParameter(params[i], pc, p, err)) return nullptr;
        // Checked before the push, so a parameter cannot match itself. Lookups stop at the first
        // match, which would leave a second one of the same name unreachable.
        if (c->FindParameter(p.name) >= 0) {
            err = pc + ".name: a second parameter named '" + p.name + "'";
            return nullptr;
        }
        c->parameters.push_back(std::move(p));
    }
    // Lookup table for this call only, holding borrowed pointers. They stay valid while ownedClips
    // grows, because the vector moves the unique_ptrs and not the clips.
    std::map<std::string, AnimationClip*> clips;
    if (auto it = j.find("clips"); it != j.end()) {
        if (!it->is_object()) {
            err = "clips: expected an object of named clips";
            return nullptr;
        }
        for (auto& [name, cj] : it->items()) {
            std::string clipErr;
            auto clip = AnimationClip::FromJson(cj, clipErr);
            if (!clip) {
                err = "clips." + name + ": " + clipErr;
                return nullptr;
            }
            // A clip with its own name keeps it, yet states still refer to it by its key here,
            // since the map is filled with that key.
            if (clip->name().empty()) clip->SetName(name);
            // The pointer has to be taken before the next line moves clip away and leaves it null.
            clips[name] = clip.get();
            c->ownedClips.push_back(std::move(clip));
        }
    }
    const Json& layers = *aj::Array(j, "", "layers", err, ok);
    if (!ok) return nullptr;
    if (layers.empty()) {
        err = "layers: a controller needs at least one layer";
        return nullptr;
    }
    for (size_t i = 0; i < layers.size(); ++i) {
        AnimatorControllerLayer layer;
        std::string lc = "layers[" + std::to_string(i) + "]";
        if (!ParseLayer(layers[i], lc, *c, clips, layer, err)) return nullptr;
        // Position supplies the missing name: index 0 becomes "Base Layer", index 2 "Layer 2".
        // This precedes the duplicate check, so a layer explicitly called "Layer 2" at index 1
        // makes an unnamed one at index 2 fail.
        if (layer.name.empty()) layer.name = i == 0 ? "Base Layer" : "Layer " + std::to_string(i);
        if (c->FindLayer(layer.name) >= 0) {
            err = lc + ".name: a second layer named '" + layer.name + "'";
            return nullptr;
        }
        c->layers.push_back(std::move(layer));
    }
    return c;
}

}  // namespace engine
