#pragma once
// The rope itself: a line of particles joined by links of fixed rest length, stepped by
// position-based dynamics in a few sub-steps. Each sub-step solves all links of a part at once
// (their lengths exactly, slack links let go), and long-range tethers from the pinned ends keep
// every particle within its rest distance along the rope, however heavy the pull.
//
// Particle 0 and the last particle may be pinned (anchor and attached end). A cut splits a
// node into two, so the particles stay one line and a dead link marks each break; a part is a
// run of live links. Knows nothing of components: the Rope component feeds it the ends.
#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"

namespace rope {

class RopeSimulation {
public:
    enum End { Start = 0, Finish = 1 };

    // Where an end is held this step: `from` at the step's start, `to` at its end.
    struct Pin {
        bool pinned = false;
        engine::Vector3 from, to;
    };

    // A run of particles [first, last] joined by live links.
    struct Part {
        int first = 0;
        int last = 0;
    };

    // Lays `segments` links of total `length` from `from` to `to`. When the rope is longer
    // than the gap it sags along `down`; with no gap to span it hangs straight down.
    void Reset(const engine::Vector3& from, const engine::Vector3& to, int segments, float length,
               const engine::Vector3& down);

    // Advances `dt` seconds under `gravity`, with the two ends held as the pins say.
    void Step(float dt, const engine::Vector3& gravity, const Pin& start, const Pin& finish);

    // Splits the rope at every place where the world segment a–b passes within `reach` of it;
    // each crossing splits at the node nearest to it, and the new ends are flicked along a–b
    // as a blade would drag them. Answers the number of splits made.
    int Cut(const engine::Vector3& a, const engine::Vector3& b, float reach);

    int particleCount() const { return int(m_X.size()); }
    // Particle i; link i (while it lives) joins particles i and i + 1.
    const engine::Vector3& position(int i) const { return m_X[size_t(i)]; }
    const std::vector<engine::Vector3>& positions() const { return m_X; }
    // The parts in particle order; a lone particle (a rope cut at its very end) is no part.
    const std::vector<Part>& parts() const { return m_Parts; }
    // The rest length of the part holding the particle, and the part's index (-1: none).
    int PartOf(int particle) const;
    float PartLength(int part) const;
    // The two ends are still joined by rope.
    bool EndsJoined() const {
        return m_Parts.size() == 1 && m_Parts[0].first == 0 && m_Parts[0].last == particleCount() - 1;
    }

    // Per second, the share of particle velocity lost (air drag; keeps the rope from swinging forever).
    float damping = 0.6f;
    // Per particle, the height (world y) of the ground below it, which it rests on (missing
    // entries or -infinity: none); and the rope's radius, which keeps it above.
    std::vector<float> floors;
    float radius = 0.0f;
    // The particle lay on its floor during the last step.
    bool onFloor(int i) const { return size_t(i) < m_OnFloor.size() && m_OnFloor[size_t(i)] != 0; }
    // Sub-steps per step, and link solves per sub-step.
    int substeps = 4;
    int iterations = 1;

private:
    void SplitAt(int node, const engine::Vector3& push);
    void RebuildParts();
    void SolveLinks(int part, bool startPinned, bool finishPinned, float stretch);
    void Tethers(int part, int pinnedParticle, bool forward, float stretch);
    void Unfold(int part, bool startPinned, bool finishPinned);
    void RestOnFloors(bool startPinned, bool finishPinned);

    std::vector<engine::Vector3> m_X;     // positions
    std::vector<engine::Vector3> m_V;     // velocities
    std::vector<engine::Vector3> m_Prev;  // positions at the start of a sub-step
    std::vector<float> m_Rest;            // per link
    std::vector<uint8_t> m_Alive;         // per link
    std::vector<float> m_Along;           // rest distance of each particle from particle 0
    std::vector<Part> m_Parts;
    // Scratch of the link solve, per link.
    std::vector<engine::Vector3> m_Dir;
    std::vector<float> m_Want, m_Diag, m_Lower, m_C, m_D;
    std::vector<uint8_t> m_Active;
    std::vector<uint8_t> m_OnFloor;
    bool m_Pinned[2] = {false, false};
};

}  // namespace rope
