#pragma once
// A rope or chain hanging from an anchor under gravity, its far end free, held by a transform,
// or attached to a rigid body. A dynamic body at an end hangs on the rope: the rope never lets
// it get further from the other end than the rope is long (a pull through the body's own
// impulses, before every physics step), and swings, falls and lands as physics says. The rope
// is light: it follows its ends and does not weigh on the bodies.
//
// Cut(a, b) splits the rope wherever the world segment a–b crosses it; every part goes on
// simulating, hanging from whatever end it still holds, or falling when it holds none.
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "packages/rope/RopeSimulation.h"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

namespace rope {

enum class RopeLook { Rope = 0, Chain = 1 };

class Rope : public engine::Behaviour {
    LS_COMPONENT(Rope, engine::Behaviour)
public:
    static const engine::Color kRopeColor;   // #8B5E34
    static const engine::Color kChainColor;  // steel grey

    // Where the rope hangs from; none (or gone): this object. The offset is in its local space.
    engine::Ref<engine::Transform> anchor;
    engine::Vector3 anchorOffset;
    // What holds the far end (a rigid body on it or above it is pulled); none: the end hangs free.
    engine::Ref<engine::Transform> attachedEnd;
    engine::Vector3 endOffset;
    // Links of the rope; more make a smoother curve and cost more.
    int segmentCount = 24;
    // Rest length in metres; 0 or less: the distance between the ends when the rope is laid out.
    float length = 0.0f;
    // Diameter of a rope; outer width of a chain link.
    float thickness = 0.05f;
    RopeLook look = RopeLook::Rope;
    // Colour it is drawn in; fully transparent (the default) takes the look's colour.
    engine::Color color = engine::Color::clear;
    // How far beyond its surface a cut segment still cuts the rope.
    float cutReach = 0.1f;
    // Loose rope lies on whatever collider is below it (one ray down per part and step, and per
    // particle of a part that lies; a ray is cast again only when its start moved or what it
    // found may have moved, and every few steps in any case).
    bool restOnGround = true;

    // Splits the rope where the world segment a–b crosses it; true when it cut.
    bool Cut(const engine::Vector3& a, const engine::Vector3& b);
    // Cut at least once.
    bool isCut() const { return m_CutCount > 0; }
    // Splits made so far.
    int cutCount() const { return m_CutCount; }
    // Called after every cut that split the rope.
    void AddCutHandler(std::function<void(Rope&)> handler);

    // The colour the rope is drawn in.
    engine::Color drawColor() const;
    // The particles and their parts (laid out on first use).
    const RopeSimulation& simulation();
    // World point of an end's hold (the anchor's, or the attached end's); false when free.
    bool EndPoint(RopeSimulation::End end, engine::Vector3& out) const;
    // Lays the rope out again between its ends, uncut (after changing its fields from code).
    void Rebuild();

    void VisitFields(engine::FieldVisitor& v) override;
    void FixedUpdate() override;

private:
    struct Hold {
        engine::Transform* transform = nullptr;
        engine::Rigidbody* body = nullptr;  // dynamic and simulated
        engine::Vector3 point;              // attach point now
    };
    Hold Resolve(RopeSimulation::End end);
    void EnsureLaidOut();
    void FindFloors(bool startHeld, bool finishHeld);
    // Stops a dynamic body at an end from leaving the rope's reach during the coming step.
    void HoldBodies(const Hold& start, const Hold& finish, engine::Vector3& startTo,
                    engine::Vector3& finishTo, float dt, const engine::Vector3& gravity);

    // The last ray down from a point, and what it found.
    struct FloorRay {
        engine::Vector3 from;
        float floor = 0.0f;
        bool hitBody = false;
        engine::Ref<engine::Rigidbody> body;
        engine::Vector3 bodyPosition;
        engine::Quaternion bodyRotation;
        int age = -1;  // steps since it was cast; -1: never
    };
    float FloorBelow(FloorRay& ray, const engine::Vector3& from);

    RopeSimulation m_Sim;
    // Per particle: its own ray, and the part's ray from above it when it is the part's lowest.
    std::vector<FloorRay> m_OwnRays, m_PartRays;
    bool m_LaidOut = false;
    int m_CutCount = 0;
    bool m_HasLast[2] = {false, false};
    engine::Vector3 m_LastTo[2];
    std::vector<std::function<void(Rope&)>> m_CutHandlers;
};

}  // namespace rope
