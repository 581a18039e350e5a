/*
 * Gives tests a component that records which engine callbacks reached it, and in what order, as
 * "label:callback" strings in one shared list. A test empties the list, drives the engine, then
 * reads the list whole or takes one label's entries through Filter. RegisterProbes enters both
 * component types in the registry, with Ping callable there by name.
 */
#pragma once
// A behaviour that writes every callback it receives to a shared journal.
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/serialize/FieldVisitor.h"

namespace engine::test {

// The static inside an inline function is one list for the whole test program, so entries outlive
// a test until someone clears them.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

class Probe : public Behaviour {
    LS_COMPONENT(Probe, Behaviour)
    std::string label = "probe";
    int value = 0;
    Ref<GameObject> target;
    Ref<Probe> other;
    std::function<void(Probe&)> onUpdate;  // set by a test, not serialised

    void VisitFields(FieldVisitor& v) override {
        Behaviour::VisitFields(v);
        v.Field("label", label);
        v.Field("value", value);
        v.Field("target", target);
        v.Field("other", other);
    }
    // The label is read at the moment of the call, so entries made before a test renames the probe
    // stay under "probe".
    void Note(const char* what) { Journal().push_back(label + ":" + what); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override {
        Note("Update");
        // Runs after the note, so whatever the hook journals follows this probe's "Update".
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnTransformParentChanged() override { Note("ParentChanged"); }
    void Ping() {
        Note("Ping");
        pingedAt = Time::realtimeSinceStartupAsDouble();
    }
    // Stays at -1 until the first Ping, which tells "never called" from a real time.
    double pingedAt = -1;
};

// Overrides nothing per frame: must never be visited by the phases.
class Idle : public Behaviour {
    LS_COMPONENT(Idle, Behaviour)
};

inline void RegisterProbes() {
    ComponentRegistry::Get().Register<Probe>().Method("Ping", &Probe::Ping);
    ComponentRegistry::Get().Register<Idle>();
}

// The colon is part of the prefix, so "a" takes "a:Awake" as "Awake" but leaves "ab:Awake" alone.
// Journal order is kept.
inline std::vector<std::string> Filter(const std::string& label) {
    std::vector<std::string> out;
    for (auto& e : Journal())
        if (e.rfind(label + ":", 0) == 0) out.push_back(e.substr(label.size() + 1));
    return out;
}

}  // namespace engine::test
