/*
 * Turns JSON text into a Mesh, either a named built-in shape or explicit geometry. The readers
 * check only the JSON shape of each list; sizes and index ranges are left to the Mesh setters,
 * whose result is carried in one ok flag. The registered loader reads the file and passes its text
 * to LoadMeshJson. A failure at either stage is logged with the file path and gives a null pointer
 * instead of a partly filled mesh.
 */
#include "engine/render/MeshLoader.h"

#include <nlohmann/json.hpp>

#include "engine/core/AtomicFile.h"
#include "engine/core/Debug.h"
#include "engine/core/JsonInput.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {

// Each entry must have exactly N numbers; whole numbers count too. The output is cleared first, so
// a buffer can be reused, but after a failure it may hold the entries read so far.
template <size_t N>
bool ReadTuples(const nlohmann::json& arr, std::vector<std::array<float, N>>& out) {
    if (!arr.is_array()) return false;
    out.clear();
    for (const auto& e : arr) {
        if (!e.is_array() || e.size() != N) return false;
        std::array<float, N> v{};
        for (size_t i = 0; i < N; ++i) {
            if (!e[i].is_number()) return false;
            v[i] = e[i].get<float>();
        }
        out.push_back(v);
    }
    return true;
}

bool ReadIndices(const nlohmann::json& arr, std::vector<int>& out) {
    if (!arr.is_array()) return false;
    out.clear();
    for (const auto& e : arr) {
        // Stricter than the tuple reader: 2 is accepted, 2.0 is not.
        if (!e.is_number_integer()) return false;
        out.push_back(e.get<int>());
    }
    return true;
}

}  // namespace

std::unique_ptr<Mesh> LoadMeshJson(const std::string& text, const std::string& file) {
    nlohmann::json doc;
    if (JsonError e; !ParseJsonText(text, doc, &e)) {
        Debug::LogErrorFormat("{}: not a mesh (expected a JSON object): {}", file, e.Describe());
        return nullptr;
    }
    if (!doc.is_object()) {
        Debug::LogErrorFormat("{}: not a mesh (expected a JSON object)", file);
        return nullptr;
    }
    auto fail = [&](const std::string& what) -> std::unique_ptr<Mesh> {
        Debug::LogErrorFormat("{}: {}", file, what);
        return nullptr;
    };
    auto mesh = std::make_unique<Mesh>();
    // A primitive wins over explicit geometry: the function returns from this branch, and the
    // other keys are not read.
    if (doc.contains("primitive")) {
        PrimitiveType type;
        // The type test must come first, because get<std::string>() throws on a value that is not
        // a string.
        if (!doc["primitive"].is_string() ||
            !PrimitiveFromName(doc["primitive"].get<std::string>().c_str(), type))
            return fail("unknown primitive " + JsonQuote(doc["primitive"]) +
                        " (Cube, Sphere, Capsule, Cylinder, Plane, Quad)");
        BuildPrimitive(*mesh, type);
        return mesh;
    }
    std::vector<std::array<float, 3>> v3;
    if (!doc.contains("vertices") || !ReadTuples<3>(doc["vertices"], v3))
        return fail("'vertices' must be [[x, y, z], ...]");
    std::vector<Vector3> verts;
    for (auto& v : v3) verts.push_back({v[0], v[1], v[2]});
    // Attribute and index problems are caught by the mesh's own checks, which log why.
    LogCapture capture(false);
    // Vertices have to be in place before the triangles, which are checked against their count:
    // with 4 vertices, index 4 is refused.
    bool ok = mesh->SetVertices(verts);
    std::vector<std::vector<int>> subs;
    if (doc.contains("submeshes")) {
        if (!doc["submeshes"].is_array()) return fail("'submeshes' must be a list of index lists");
        for (const auto& s : doc["submeshes"]) {
            std::vector<int> idx;
            if (!ReadIndices(s, idx)) return fail("'submeshes' must be a list of index lists");
            subs.push_back(std::move(idx));
        }
    } else {
        std::vector<int> idx;
        if (!doc.contains("triangles") || !ReadIndices(doc["triangles"], idx))
            return fail("'triangles' must be a list of indices");
        subs.push_back(std::move(idx));
    }
    mesh->SetSubMeshCount(int(subs.size()));
    // Stops at the first refused list. Once ok is false the later setters are skipped too, so the
    // last captured error is the one that explains the failure.
    for (size_t i = 0; i < subs.size() && ok; ++i) ok = mesh->SetTriangles(subs[i], int(i));
    if (ok && doc.contains("normals")) {
        if (!ReadTuples<3>(doc["normals"], v3)) return fail("'normals' must be [[x, y, z], ...]");
        std::vector<Vector3> n;
        for (auto& v : v3) n.push_back({v[0], v[1], v[2]});
        ok = mesh->SetNormals(n);
    } else if (ok) {
        // Needs the triangles set above, since the normals are summed from their faces.
        mesh->RecalculateNormals();
    }
    if (ok && doc.contains("uv")) {
        std::vector<std::array<float, 2>> v2;
        if (!ReadTuples<2>(doc["uv"], v2)) return fail("'uv' must be [[u, v], ...]");
        std::vector<Vector2> uv;
        for (auto& v : v2) uv.push_back({v[0], v[1]});
        ok = mesh->SetUVs(0, uv);
    }
    if (ok && doc.contains("colors")) {
        if (!doc["colors"].is_array()) return fail("'colors' must be a list of colours");
        std::vector<Color> colors;
        for (const auto& c : doc["colors"]) {
            // Starts false so that an entry that is not a string fails without being parsed.
            bool good = false;
            Color col;
            if (c.is_string()) col = Color::FromHex(c.get<std::string>(), good);
            if (!good) return fail("'colors' must be a list of \"#RRGGBB[AA]\" colours");
            colors.push_back(col);
        }
        ok = mesh->SetColors(colors);
    }
    if (!ok) {
        std::string why = capture.Errors().empty() ? "invalid geometry" : capture.Errors().back();
        return fail(why);
    }
    return mesh;
}

// Ties the ".mesh" extension to LoadMeshJson. An unreadable file is reported here with the
// reader's own message, before any parsing.
void RegisterMeshLoader() {
    Resources::RegisterLoader<Mesh>({".mesh"}, [](const AssetSource& src) -> std::unique_ptr<Asset> {
        std::string err;
        auto text = ReadFile(src.filePath, &err);
        if (!text) {
            Debug::LogErrorFormat("{}: {}", src.filePath, err);
            return nullptr;
        }
        return LoadMeshJson(*text, src.filePath);
    });
}

}  // namespace engine
