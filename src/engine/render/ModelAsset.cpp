/*
 * Turns a JSON description of bones and primitive parts into meshes. Model::FromJson validates the
 * input and resolves bone names to indices, so mesh building can index bones by part without
 * checks. Both kinds of mesh go through AppendShape, which takes a shared unit shape, sizes it
 * with SizePoint and SizeNormal and places it with a matrix. skinnedMesh joins the parts in the
 * model root's space, while partMesh keeps each in its bone's space. Results are built on first
 * request and kept, so bones and parts must be final by then.
 */
#include "engine/render/ModelAsset.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/resources/Resources.h"
#include "engine/serialize/SceneLoader.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// Plain arrays rather than meshes: these outlive any engine object table.
struct UnitGeometry {
    std::vector<Vector3> vertices, normals;
    std::vector<uint32_t> indices;
    void From(const Mesh& m) {
        vertices = m.vertices();
        normals = m.normals();
        indices = m.GetIndices(0);
    }
};

// Few segments: the figures are meant to look faceted, and fifty of them are skinned a frame.
const UnitGeometry& UnitShape(ModelShape shape) {
    // All five shapes are built together on the first call and shared from then on. One temporary
    // mesh is refilled for the first four, and From copies its data out each time.
    static UnitGeometry box, sphere, capsule, cylinder, cone;
    static bool built = false;
    if (!built) {
        built = true;
        Mesh m;
        BuildCube(m);
        box.From(m);
        BuildSphere(m, 12, 8);
        sphere.From(m);
        BuildCapsule(m, 10, 3);
        capsule.From(m);
        BuildCylinder(m, 10);
        cylinder.From(m);
        // Base of radius 0.5 at y = -0.5, apex at +0.5; flat-shaded sides and a base cap.
        const int seg = 10;
        std::vector<Vector3> v, n;
        std::vector<int> t;
        const float slope = 0.5f;  // radius over height: the side normal leans up by this much
        for (int s = 0; s < seg; ++s) {
            const float a0 = float(s) / seg * 6.2831853f, a1 = float(s + 1) / seg * 6.2831853f;
            // Angle halfway across the segment, which is where its flat side faces.
            const float am = (a0 + a1) * 0.5f;
            const Vector3 p0{0.5f * std::cos(a0), -0.5f, 0.5f * std::sin(a0)};
            const Vector3 p1{0.5f * std::cos(a1), -0.5f, 0.5f * std::sin(a1)};
            const Vector3 side = Vector3{std::cos(am), slope, std::sin(am)}.normalized();
            // Each segment gets six vertices of its own, three for the side and three for the cap,
            // because a shared vertex could not hold a separate flat normal per face. Ten segments
            // give 60 vertices.
            const int b = int(v.size());
            v.insert(v.end(), {p0, Vector3{0, 0.5f, 0}, p1});
            n.insert(n.end(), {side, side, side});
            t.insert(t.end(), {b, b + 1, b + 2});
            const int c = int(v.size());
            v.insert(v.end(), {Vector3{0, -0.5f, 0}, p0, p1});
            n.insert(n.end(), {Vector3::down, Vector3::down, Vector3::down});
            t.insert(t.end(), {c, c + 1, c + 2});
        }
        cone.vertices = v;
        cone.normals = n;
        cone.indices.assign(t.begin(), t.end());
    }
    switch (shape) {
        case ModelShape::Box:
            return box;
        case ModelShape::Sphere:
            return sphere;
        case ModelShape::Capsule:
            return capsule;
        case ModelShape::Cylinder:
            return cylinder;
        case ModelShape::Cone:
            return cone;
    }
    return box;
}

// Maps a unit shape's point to the sized shape. Capsules keep round caps: the straight middle
// stretches, the caps only scale with the width.
Vector3 SizePoint(ModelShape shape, Vector3 p, Vector3 size) {
    switch (shape) {
        case ModelShape::Capsule: {
            // Up to 0.5 from the middle counts as the straight part, the rest as cap. For size
            // (0.2, 0.4, 0.2), d and straight are both 0.2, so a tip at y = 1 maps to 0.5 * 0.2 +
            // 0.5 * 0.2 = 0.2, half the height. A size.y below d leaves no straight part, and the
            // capsule comes out d tall.
            const float d = std::min(size.x, size.z);
            const float straight = std::max(size.y - d, 0.0f);
            const float ay = std::abs(p.y);
            const float y = std::min(ay, 0.5f) * straight + std::max(ay - 0.5f, 0.0f) * d;
            return {p.x * size.x, p.y < 0 ? -y : y, p.z * size.z};
        }
        case ModelShape::Cylinder:
            // The unit cylinder is taken to run from y = -1 to 1, so half of size.y brings it to
            // the full height.
            return {p.x * size.x, p.y * size.y * 0.5f, p.z * size.z};
        default:
            return {p.x * size.x, p.y * size.y, p.z * size.z};
    }
}

// Normals scale by the inverse of the size, or they would tilt off a stretched surface. For size
// (2, 1, 1) a normal of (0.71, 0.71, 0) becomes (0.45, 0.89, 0). The factors must match the ones
// SizePoint applies to the same shape.
Vector3 SizeNormal(ModelShape shape, Vector3 n, Vector3 size) {
    Vector3 s = size;
    if (shape == ModelShape::Capsule) s.y = std::min(size.x, size.z);  // caps stay round
    if (shape == ModelShape::Cylinder) s.y *= 0.5f;
    auto inv = [](float f) { return std::abs(f) > 1e-6f ? 1.0f / f : 0.0f; };
    return Vector3{n.x * inv(s.x), n.y * inv(s.y), n.z * inv(s.z)}.normalized();
}

// A missing key succeeds and leaves `out` at the caller's default. With allowScalar one number
// fills all three axes, so 0.5 means (0.5, 0.5, 0.5). On failure the comma operator stores the
// message and yields false.
bool ReadVec3(const Json& j, const std::string& ctx, const char* key, Vector3& out, std::string& err,
              bool allowScalar = false) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (allowScalar && it->is_number()) {
        const float f = it->get<float>();
        out = {f, f, f};
    } else if (it->is_array() && it->size() == 3 && (*it)[0].is_number() && (*it)[1].is_number() &&
               (*it)[2].is_number()) {
        out = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
    } else {
        return err = ctx + "." + key + ": expected [x, y, z]" + (allowScalar ? " or a number" : ""), false;
    }
    // A JSON number can be finite as a double and still overflow a float, 1e39 for instance.
    if (!std::isfinite(out.x) || !std::isfinite(out.y) || !std::isfinite(out.z))
        return err = ctx + "." + key + ": must be finite", false;
    return true;
}

bool ReadNumber(const Json& j, const std::string& ctx, const char* key, float& out, std::string& err) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_number()) return err = ctx + "." + key + ": expected a number", false;
    out = it->get<float>();
    if (!std::isfinite(out)) return err = ctx + "." + key + ": must be finite", false;
    return true;
}

// `required` only catches a missing key. An empty string passes, and callers test for it where it
// matters.
bool ReadString(const Json& j, const std::string& ctx, const char* key, std::string& out, std::string& err,
                bool required = false) {
    auto it = j.find(key);
    if (it == j.end()) return required ? (err = ctx + "." + key + ": missing", false) : true;
    if (!it->is_string()) return err = ctx + "." + key + ": expected a string", false;
    out = it->get<std::string>();
    return true;
}

bool ReadShape(const Json& j, const std::string& ctx, ModelShape& shape, std::string& err) {
    std::string name;
    if (!ReadString(j, ctx, "shape", name, err, true)) return false;
    if (!ModelShapeFromName(name, shape))
        return err = ctx + ".shape: unknown shape '" + name + "' (box, sphere, capsule, cylinder or cone)",
               false;
    return true;
}

bool PositiveSize(Vector3 s) {
    return s.x > 0 && s.y > 0 && s.z > 0;
}

// Values not given keep the ModelLimb defaults; only the shape is mandatory. Size and mass are
// tested after all reads, so the tests see the final values.
bool ParseLimb(const Json& j, const std::string& ctx, ModelLimb& limb, std::string& err) {
    if (!j.is_object()) return err = ctx + ": expected an object", false;
    if (!ReadShape(j, ctx, limb.shape, err)) return false;
    if (limb.shape == ModelShape::Cylinder || limb.shape == ModelShape::Cone)
        return err = ctx + ".shape: a limb is a box, sphere or capsule", false;
    if (!ReadVec3(j, ctx, "size", limb.size, err, true) || !ReadVec3(j, ctx, "center", limb.center, err) ||
        !ReadNumber(j, ctx, "mass", limb.mass, err) || !ReadNumber(j, ctx, "swing", limb.swing, err) ||
        !ReadNumber(j, ctx, "twist", limb.twist, err))
        return false;
    if (!PositiveSize(limb.size)) return err = ctx + ".size: must be above 0", false;
    if (!(limb.mass > 0)) return err = ctx + ".mass: must be above 0", false;
    return true;
}

}  // namespace

// Exact, case-sensitive match. `shape` keeps its value when the name is unknown.
bool ModelShapeFromName(std::string_view name, ModelShape& shape) {
    static const std::pair<const char*, ModelShape> names[] = {{"box", ModelShape::Box},
                                                               {"sphere", ModelShape::Sphere},
                                                               {"capsule", ModelShape::Capsule},
                                                               {"cylinder", ModelShape::Cylinder},
                                                               {"cone", ModelShape::Cone}};
    for (const auto& [n, s] : names)
        if (name == n) return shape = s, true;
    return false;
}

// The first error returns null and drops the half-built model, so a caller never sees a partial
// one. Bones are read before parts because parts refer to them by name.
std::unique_ptr<Model> Model::FromJson(const Json& j, std::string& err) {
    if (!j.is_object()) return err = "expected a model object", nullptr;
    auto m = std::make_unique<Model>();
    if (auto it = j.find("skinned"); it != j.end()) {
        if (!it->is_boolean()) return err = "skinned: expected true or false", nullptr;
        m->skinned = it->get<bool>();
    }
    if (!ReadString(j, "", "material", m->materialPath, err)) return nullptr;

    auto bones = j.find("bones");
    if (bones == j.end() || !bones->is_array() || bones->empty())
        return err = "bones: expected a list with at least the root bone", nullptr;
    for (size_t i = 0; i < bones->size(); ++i) {
        const Json& b = (*bones)[i];
        const std::string ctx = "bones[" + std::to_string(i) + "]";
        if (!b.is_object()) return err = ctx + ": expected an object", nullptr;
        ModelBone bone;
        if (!ReadString(b, ctx, "name", bone.name, err, true)) return nullptr;
        // A slash would break the paths by which clips address bones.
        if (bone.name.empty() || bone.name.find('/') != std::string::npos)
            return err = ctx + ".name: must be non-empty and without '/'", nullptr;
        // Parents and parts refer to bones by name and FindBone returns the first match, so a
        // duplicate could never be reached.
        if (m->FindBone(bone.name) >= 0)
            return err = ctx + ".name: a second bone named '" + bone.name + "'", nullptr;
        std::string parent;
        if (!ReadString(b, ctx, "parent", parent, err)) return nullptr;
        if (i == 0 && !parent.empty()) return err = ctx + ".parent: the first bone is the root", nullptr;
        if (i > 0) {
            if (parent.empty())
                return err = ctx + ".parent: missing (only the first bone is the root)", nullptr;
            // This bone is not in the list yet, so the search finds earlier ones only. That rules
            // out cycles and self-parenting and puts parents before children, which RestMatrix and
            // ModelInstance::Build rely on.
            bone.parent = m->FindBone(parent);
            if (bone.parent < 0)
                return err = ctx + ".parent: no earlier bone named '" + parent + "'", nullptr;
        }
        Vector3 euler;
        if (!ReadVec3(b, ctx, "position", bone.position, err) || !ReadVec3(b, ctx, "rotation", euler, err))
            return nullptr;
        bone.rotation = Quaternion::Euler(euler);
        if (auto limb = b.find("limb"); limb != b.end()) {
            bone.hasLimb = true;
            if (!ParseLimb(*limb, ctx + ".limb", bone.limb, err)) return nullptr;
        }
        m->bones.push_back(std::move(bone));
    }

    auto parts = j.find("parts");
    // The list may be absent, which leaves a bare skeleton.
    if (parts != j.end() && !parts->is_array()) return err = "parts: expected a list", nullptr;
    if (parts != j.end()) {
        for (size_t i = 0; i < parts->size(); ++i) {
            const Json& p = (*parts)[i];
            const std::string ctx = "parts[" + std::to_string(i) + "]";
            if (!p.is_object()) return err = ctx + ": expected an object", nullptr;
            ModelPart part;
            std::string bone, blend, color;
            if (!ReadString(p, ctx, "bone", bone, err, true)) return nullptr;
            part.bone = m->FindBone(bone);
            if (part.bone < 0) return err = ctx + ".bone: no bone named '" + bone + "'", nullptr;
            if (!ReadString(p, ctx, "blendTo", blend, err)) return nullptr;
            // Without blendTo, blendBone stays -1 and the part is rigid.
            if (!blend.empty()) {
                part.blendBone = m->FindBone(blend);
                if (part.blendBone < 0) return err = ctx + ".blendTo: no bone named '" + blend + "'", nullptr;
            }
            Vector3 euler;
            if (!ReadShape(p, ctx, part.shape, err) || !ReadVec3(p, ctx, "size", part.size, err, true) ||
                !ReadVec3(p, ctx, "offset", part.offset, err) || !ReadVec3(p, ctx, "rotation", euler, err) ||
                !ReadString(p, ctx, "color", color, err))
                return nullptr;
            if (!PositiveSize(part.size)) return err = ctx + ".size: must be above 0", nullptr;
            part.rotation = Quaternion::Euler(euler);
            if (!color.empty()) {
                bool ok = false;
                part.color = Color::FromHex(color, ok);
                if (!ok) return err = ctx + ".color: expected \"#RRGGBB\" or \"#RRGGBBAA\"", nullptr;
            }
            m->parts.push_back(part);
        }
    }
    return m;
}

// Linear search; during parsing it sees just the bones read so far. Gives -1 when no name matches.
int Model::FindBone(std::string_view name) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return int(i);
    return -1;
}

// Walks from the bone up to the root and puts each parent on the left, so a chain 0, 1, 2 gives T0
// * T1 * T2. The walk ends because a parent's index is below its child's. A bad index gives the
// identity.
Matrix4x4 Model::RestMatrix(int bone) const {
    if (bone < 0 || size_t(bone) >= bones.size()) return Matrix4x4::identity;
    Matrix4x4 m = Matrix4x4::identity;
    // The root bone sits at the model object itself plus its own offset.
    for (int b = bone; b >= 0; b = bones[size_t(b)].parent)
        m = Matrix4x4::TRS(bones[size_t(b)].position, bones[size_t(b)].rotation, Vector3::one) * m;
    return m;
}

// Copies the mesh's arrays out, extends them and sets them back, so a call costs more the more the
// mesh already holds. Normals go through toMesh as plain vectors, which is right while it has no
// uneven scale; the callers here build it with scale one.
void AppendShape(Mesh& mesh, ModelShape shape, Vector3 size, const Matrix4x4& toMesh, Color color,
                 int& vertexStart) {
    const UnitGeometry& unit = UnitShape(shape);
    std::vector<Vector3> v = mesh.vertices(), n = mesh.normals();
    std::vector<Color> c = mesh.colors();
    // Pads colours and normals to one per existing vertex, or the new entries would line up with
    // the wrong vertices.
    c.resize(v.size(), Color::white);
    n.resize(v.size());
    vertexStart = int(v.size());
    for (size_t i = 0; i < unit.vertices.size(); ++i) {
        v.push_back(toMesh.MultiplyPoint3x4(SizePoint(shape, unit.vertices[i], size)));
        n.push_back(toMesh.MultiplyVector(SizeNormal(shape, unit.normals[i], size)).normalized());
        c.push_back(color);
    }
    std::vector<int> t = mesh.triangles();
    // Unit indices start at 0 and have to move past the existing vertices: with 24 already there,
    // index 3 becomes 27.
    for (uint32_t idx : unit.indices) t.push_back(int(idx) + vertexStart);
    mesh.SetVertices(v);
    mesh.SetNormals(n);
    mesh.SetColors(c);
    mesh.SetTriangles(t, 0, true);
}

// The model owns the returned mesh, so the pointer is good only as long as the model lives.
Mesh* Model::skinnedMesh() {
    if (m_Skinned) return m_Skinned.get();
    m_Skinned = std::make_unique<Mesh>();
    Mesh& mesh = *m_Skinned;
    mesh.SetName(name().empty() ? "Model" : name());
    std::vector<Matrix4x4> rest(bones.size()), bind(bones.size());
    for (size_t b = 0; b < bones.size(); ++b) {
        rest[b] = RestMatrix(int(b));
        // The bind matrix undoes the rest pose. A bone standing at rest then gives rest * inverse
        // = identity and leaves its vertices where they were built.
        bind[b] = rest[b].inverse();
    }
    // Built part by part into plain arrays (AppendShape copies; fine for a few parts but the
    // weights have to follow anyway).
    std::vector<BoneWeight> weights;
    for (const ModelPart& p : parts) {
        const Matrix4x4 toMesh = rest[size_t(p.bone)] * Matrix4x4::TRS(p.offset, p.rotation, Vector3::one);
        int start = 0;
        AppendShape(mesh, p.shape, p.size, toMesh, p.color, start);
        // Weights are pushed in the vertex order AppendShape used, one per vertex, so both lists
        // match by index.
        const UnitGeometry& unit = UnitShape(p.shape);
        float lo = 1e9f, hi = -1e9f;
        for (const Vector3& u : unit.vertices) lo = std::min(lo, u.y), hi = std::max(hi, u.y);
        for (size_t i = 0; i < unit.vertices.size(); ++i) {
            BoneWeight w;
            w.boneIndex[0] = p.bone;
            w.weight[0] = 1;
            // A shape without height would divide by zero below, so it stays wholly on its own
            // bone.
            if (p.blendBone >= 0 && hi > lo) {
                float t = (unit.vertices[i].y - lo) / (hi - lo);
                // Smoothstep eases the blend in and out. A vertex a quarter of the way up gets t =
                // 0.16, hence weights 0.84 and 0.16, which add up to 1.
                t = t * t * (3 - 2 * t);
                w.weight[0] = 1 - t;
                w.boneIndex[1] = p.blendBone;
                w.weight[1] = t;
            }
            weights.push_back(w);
        }
    }
    mesh.SetBoneWeights(weights);
    mesh.SetBindposes(bind);
    return m_Skinned.get();
}

// The bone's rest pose is left out of the matrix because the bone object supplies it when the part
// is drawn.
Mesh* Model::partMesh(int part) {
    if (part < 0 || size_t(part) >= parts.size()) return nullptr;
    // Growing the list moves only the owning pointers, so meshes handed out earlier keep their
    // address.
    if (m_Parts.size() != parts.size()) m_Parts.resize(parts.size());
    auto& slot = m_Parts[size_t(part)];
    if (!slot) {
        const ModelPart& p = parts[size_t(part)];
        slot = std::make_unique<Mesh>();
        slot->SetName(name() + " part " + std::to_string(part));
        int start = 0;
        AppendShape(*slot, p.shape, p.size, Matrix4x4::TRS(p.offset, p.rotation, Vector3::one), p.color,
                    start);
    }
    return slot.get();
}

// The path is looked up on each call. An empty path or a load that gives null falls back to one
// default material, made once per model.
Material* Model::material() {
    if (!materialPath.empty())
        if (Material* m = Resources::Load<Material>(materialPath)) return m;
    if (!m_OwnMaterial) {
        m_OwnMaterial = std::make_unique<Material>(Shader::Default());
        m_OwnMaterial->SetName("Model (vertex colours)");
    }
    return m_OwnMaterial.get();
}

void RegisterModelLoader() {
    Resources::RegisterLoader<Model>({".json"}, [](const AssetSource& src) -> std::unique_ptr<Asset> {
        Json j;
        std::string err;
        if (!ReadJsonFile(src.filePath, j, err)) {
            Debug::LogError(err);
            return nullptr;
        }
        std::unique_ptr<Model> m = Model::FromJson(j, err);
        if (!m) {
            // The message from FromJson names just the field, so the file is added here.
            Debug::LogErrorFormat("{}: model {}", src.filePath, err);
            return nullptr;
        }
        return m;
    });
}

}  // namespace engine
