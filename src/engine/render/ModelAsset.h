#pragma once
// A character or prop made of primitive shapes hung on a bone hierarchy (JSON below
// assets/resources, e.g. "Models/Player"). The same description gives the skinned mesh (one
// mesh, every vertex weighted to its part's bone, or blended towards a second bone along the
// part), one mesh per part for props drawn by separate renderers, and the limbs of a ragdoll.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/resources/Asset.h"

namespace engine {

enum class ModelShape { Box, Sphere, Capsule, Cylinder, Cone };

struct ModelPart {
    int bone = 0;
    ModelShape shape = ModelShape::Box;
    Vector3 size{1, 1, 1};  // full extents; capsules, cylinders and cones stand along y
    Vector3 offset;         // in the bone's space
    Quaternion rotation = Quaternion::identity;
    Color color = Color::white;
    // Vertices slide from `bone` (bottom of the part) to this bone (top), so that a joint bends
    // smoothly; -1 for a rigid part.
    int blendBone = -1;
};

// A physical limb for the ragdoll, in the bone's space.
struct ModelLimb {
    ModelShape shape = ModelShape::Capsule;  // box, sphere or capsule
    Vector3 size{0.2f, 0.4f, 0.2f};
    Vector3 center;
    float mass = 1;
    float swing = 40;  // degrees either way
    float twist = 30;
};

struct ModelBone {
    std::string name;
    int parent = -1;  // index of an earlier bone; -1 for the root
    Vector3 position;
    Quaternion rotation = Quaternion::identity;
    bool hasLimb = false;
    ModelLimb limb;
};

class Model final : public Asset {
public:
    static constexpr const char* StaticTypeName() { return "Model"; }
    const char* TypeName() const override { return "Model"; }

    std::vector<ModelBone> bones;  // parents before children; bone 0 is the root
    std::vector<ModelPart> parts;
    // False: each part gets its own renderer on its bone (props that come apart).
    bool skinned = true;
    std::string materialPath;  // a vertex-coloured material; a plain lit one when empty

    // Parses the model format; null with a message naming the field on bad input.
    static std::unique_ptr<Model> FromJson(const nlohmann::json& j, std::string& error);

    int FindBone(std::string_view name) const;
    // Rest pose of bone i relative to the model's root object.
    Matrix4x4 RestMatrix(int bone) const;

    // The rest mesh in the model root's space with weights and bind poses (built once).
    Mesh* skinnedMesh();
    // Part i in its bone's space (built once); null for a bad index.
    Mesh* partMesh(int part);
    Material* material();

private:
    std::unique_ptr<Mesh> m_Skinned;
    std::vector<std::unique_ptr<Mesh>> m_Parts;
    std::unique_ptr<Material> m_OwnMaterial;
};

// Appends one shape's vertices, normals, colour and triangles (front faces clockwise) to
// `mesh` through `toMesh`; `vertexStart` receives the first new vertex.
void AppendShape(Mesh& mesh, ModelShape shape, Vector3 size, const Matrix4x4& toMesh, Color color,
                 int& vertexStart);

bool ModelShapeFromName(std::string_view name, ModelShape& shape);

void RegisterModelLoader();

}  // namespace engine
