#pragma once
// Base of everything a knife can cut. A cut gathers the object's geometry in its own space,
// asks the target to prepare (it may refuse), cuts, and builds two pieces next to the object:
// new objects with the source's materials plus the inside material on the caps, a convex
// collider fitted to the piece and a rigid body whose mass is the source's shared by volume.
// The source object is switched off (not destroyed: what others hold of it stays readable),
// the kind's own piece handling runs, the target is marked dead, and onSliced is called.
// Pieces carry a component of the target's type and can be cut again until maxSliceCount
// cuts have been made in a row.
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"
#include "packages/slicing/MeshGeometry.h"
#include "packages/slicing/SliceResult.h"

namespace engine {
class Mesh;
}

namespace slicing {

class SliceTarget : public engine::Behaviour {
    LS_COMPONENT(SliceTarget, Behaviour)
public:
    // Cuts in a row that an object and its pieces take: 0 makes the object uncuttable.
    int maxSliceCount = 3;
    // Material of the cut faces; none: the source's first material.
    engine::Ref<engine::Material> insideMaterial;
    // Mass the pieces share by volume when the source has no rigid body.
    float pieceMass = 1.0f;
    // Cap texture coordinates per unit of length in the plane.
    float capUVScale = 1.0f;
    // Speed (units per second) at which the pieces leave each other along the plane's normal.
    float separationSpeed = 0.0f;
    // Called after every successful cut, with both pieces.
    SliceEvent onSliced;

    // Set once the object was cut (and on the pieces of kinds that say so).
    bool isDead() const { return m_Dead; }
    void SetDead(bool dead) { m_Dead = dead; }
    // Cuts that made this object: 0 for an original, 1 for its pieces, and so on.
    int sliceCount() const { return m_SliceCount; }
    // The slice that made this piece (0 for an original); a knife does not cut twice in one.
    int sliceId() const { return m_SliceId; }

    // Asked before every cut with the world plane: data to go on, or none to refuse.
    virtual std::optional<SliceData> PrepareSlice(const engine::Plane& worldPlane);
    // Called after onSliced, with the same result.
    virtual void OnSliceFinished(const SliceResult& /*result*/) {}

    // Destroys this object after `seconds` of scaled time (the earliest such time holds).
    // Pieces cut from it later go at the same moment unless their kind gives them a time of
    // its own (a prop's delayDestroyTime), so pieces of pieces never outlive the first ones.
    void DestroyAfter(float seconds);
    // DestroyAfter through the piece's target; a plain Destroy for objects without one.
    static void DestroyPieceAfter(engine::GameObject* piece, float seconds);

    // Cuts the object now by the world plane. A refusal, a plane that misses or an object
    // already cut maxSliceCount times gives a result without cut and changes nothing.
    SliceResult Slice(const engine::Plane& worldPlane, int sliceId = 0);

    void OnDestroy() override;
    void VisitFields(engine::FieldVisitor& v) override;

protected:
    // The geometry to cut, in this object's space, and one material per sub-mesh; false when
    // there is nothing to cut. Default: the MeshFilter and MeshRenderer on this object.
    virtual bool Gather(MeshGeometry& mesh, std::vector<engine::Material*>& materials);
    // The kind's own handling of the two new pieces, before the target is marked dead.
    virtual void HandlePieces(SliceResult& result) = 0;
    // Whether pieces draw with a skinned renderer (without bones) rather than a mesh renderer.
    virtual bool SkinnedPieces() const { return false; }
    // Whether child objects of the source go with the piece on their side.
    virtual bool MovesChildrenToPieces() const { return true; }
    // Copies this target's settings to the component of a new piece.
    virtual void CopySettingsTo(SliceTarget& piece) const;

private:
    engine::GameObject* BuildPiece(const MeshGeometry& geometry,
                                   const std::vector<engine::Material*>& materials, const char* suffix,
                                   float mass, int sliceId);

    bool m_Dead = false;
    // Scaled time at which the object is destroyed; negative: none set.
    double m_DestroyAt = -1;
    int m_SliceCount = 0;
    int m_SliceId = 0;
    // A piece's collider points and skinned renderer's mesh, destroyed with it.
    engine::Ref<engine::Mesh> m_OwnedHull, m_OwnedMesh;
};

}  // namespace slicing
