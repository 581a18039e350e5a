/*
 * Holds a material's shader and property values, and fills them from ".mat" JSON. The main colour,
 * emission and main texture have fields of their own, while other properties sit in short lists
 * searched by name. Getters fall back to a default when a name was never set, and shaderParams and
 * secondaryColor pack the values that the shader's kind uses. Setters raise m_Version, so a holder
 * of an earlier number can tell that something changed. Loading goes through the same setters, key
 * by key.
 */
#include "engine/render/Material.h"

#include <nlohmann/json.hpp>

#include "engine/core/AtomicFile.h"
#include "engine/core/Debug.h"
#include "engine/core/JsonInput.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {
// Two names for one field: setting "_TintColor" also changes what "_Color" reads.
bool IsMainColor(std::string_view p) {
    return p == "_Color" || p == "_TintColor";
}
bool IsEmission(std::string_view p) {
    return p == "_EmissionColor";
}
}  // namespace

// Values for properties a material never set. GetFloat falls back to them, so m_Floats holds
// explicit values alone; an unlisted name gives 0.
float DefaultFloat(std::string_view p) {
    if (p == "_Rim") return 0.35f;
    if (p == "_Wrap") return 0.5f;
    if (p == "_CoreWidth") return 0.35f;
    if (p == "_Intensity") return 1.0f;
    if (p == "_Veil") return 0.5f;
    if (p == "_SoftDisc") return 1.0f;
    if (p == "_OutlineWidth") return 0.0f;
    return 0.0f;
}

Material::Material() : m_Shader(Shader::Default()) {}

// A null shader is replaced here and in SetShader, because renderQueue, shaderParams and others
// use m_Shader without checking it.
Material::Material(const Shader* shader) : m_Shader(shader ? shader : Shader::Default()) {}

void Material::CopyPropertiesFrom(const Material& o) {
    m_Shader = o.m_Shader;
    m_Color = o.m_Color;
    m_Emission = o.m_Emission;
    m_MainTexture = o.m_MainTexture;
    m_MainST = o.m_MainST;
    m_RenderQueue = o.m_RenderQueue;
    m_Colors = o.m_Colors;
    m_Floats = o.m_Floats;
    m_Textures = o.m_Textures;
    // Moves on from this material's own count instead of copying the source's, which could equal a
    // number already seen here and hide the change.
    ++m_Version;
}

void Material::SetShader(const Shader* shader) {
    m_Shader = shader ? shader : Shader::Default();
    ++m_Version;
}

void Material::SetColor(std::string_view p, Color c) {
    // Raised even when the new value equals the old one.
    ++m_Version;
    if (IsMainColor(p)) {
        m_Color = c;
        return;
    }
    if (IsEmission(p)) {
        m_Emission = c;
        return;
    }
    // Replacing in place keeps a name in the list at most once, so lookups can stop at the first
    // match.
    for (auto& e : m_Colors)
        if (e.name == p) {
            e.value = c;
            return;
        }
    m_Colors.push_back({std::string(p), c});
}

Color Material::GetColor(std::string_view p) const {
    if (IsMainColor(p)) return m_Color;
    if (IsEmission(p)) return m_Emission;
    for (auto& e : m_Colors)
        if (e.name == p) return e.value;
    return Color::black;
}

void Material::SetFloat(std::string_view p, float v) {
    ++m_Version;
    for (auto& e : m_Floats)
        if (e.name == p) {
            e.value = v;
            return;
        }
    m_Floats.push_back({std::string(p), v});
}

float Material::GetFloat(std::string_view p) const {
    for (auto& e : m_Floats)
        if (e.name == p) return e.value;
    return DefaultFloat(p);
}

float Material::glowStrength() const {
    // Searches the list itself because GetFloat would answer 0 for an unset "_Glow". Here unset
    // means 1 for a Glow shader and 0 for others, while an explicit 0 turns the glow off even on a
    // Glow shader.
    for (auto& e : m_Floats)
        if (e.name == "_Glow") return e.value;
    return m_Shader && m_Shader->kind == ShaderKind::Glow ? 1.0f : 0.0f;
}

void Material::SetTexture(std::string_view p, Texture* t) {
    ++m_Version;
    if (p == "_MainTex") {
        m_MainTexture = t;
        return;
    }
    for (auto& e : m_Textures)
        if (e.name == p) {
            e.value = t;
            return;
        }
    m_Textures.push_back({std::string(p), t});
}

Texture* Material::GetTexture(std::string_view p) const {
    if (p == "_MainTex") return m_MainTexture.get();
    for (auto& e : m_Textures)
        if (e.name == p) return e.value.get();
    return nullptr;
}

bool Material::HasProperty(std::string_view p) const {
    return m_Shader->HasProperty(p);
}

void Material::SetMainTextureScale(Vector2 s) {
    // Scale lives in x and y and offset in z and w of the same vector, so setting one leaves the
    // other as it was.
    m_MainST.x = s.x;
    m_MainST.y = s.y;
    ++m_Version;
}

void Material::SetMainTextureOffset(Vector2 o) {
    m_MainST.z = o.x;
    m_MainST.w = o.y;
    ++m_Version;
}

int Material::renderQueue() const {
    // A negative value means the shader's own queue applies; 0 is a real override.
    return m_RenderQueue >= 0 ? m_RenderQueue : m_Shader->renderQueue;
}

void Material::SetRenderQueue(int q) {
    // Negative values all fold to -1, the one marker for "follow the shader".
    m_RenderQueue = q < 0 ? -1 : q;
    ++m_Version;
}

// The meaning of each slot depends on the shader's kind, so the order here has to agree with what
// the shader reads. An untouched Lit material gives (0.35, 0.5, 0, 0) and an untouched Glow one
// (0.35, 1, 0.5, 0).
Vector4 Material::shaderParams() const {
    switch (m_Shader->kind) {
        case ShaderKind::Lit:
            return {GetFloat("_Rim"), GetFloat("_Wrap"), 0, 0};
        case ShaderKind::Glow:
            return {GetFloat("_CoreWidth"), GetFloat("_Intensity"), GetFloat("_Veil"), 0};
        case ShaderKind::Particle:
            return {GetFloat("_SoftDisc"), 0, 0, 0};
        case ShaderKind::Text:
            return {GetFloat("_OutlineWidth"), 0, 0, 0};
        default:
            return {0, 0, 0, 0};
    }
}

Color Material::secondaryColor() const {
    if (m_Shader->kind == ShaderKind::Text) {
        for (auto& e : m_Colors)
            if (e.name == "_OutlineColor") return e.value;
        return Color::black;
    }
    if (m_Shader->kind == ShaderKind::Glow) {
        // The core of a blade is white unless the material says otherwise.
        for (auto& e : m_Colors)
            if (e.name == "_CoreColor") return e.value;
        return m_Emission == Color::black ? Color::white : m_Emission;
    }
    return m_Emission;
}

namespace {

// On failure out keeps its value, since the numbers are gathered in f first. Three numbers leave
// alpha at 1: [1, 0.5, 0] reads as (1, 0.5, 0, 1).
bool ReadColor(const nlohmann::json& j, Color& out) {
    if (j.is_string()) {
        bool ok = false;
        Color c = Color::FromHex(j.get<std::string>(), ok);
        if (ok) out = c;
        return ok;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float f[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return false;
            f[i] = j[i].get<float>();
        }
        out = {f[0], f[1], f[2], f[3]};
        return true;
    }
    return false;
}

bool ReadVector2(const nlohmann::json& j, Vector2& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>()};
    return true;
}

}  // namespace

// False means at least one problem was logged, not that nothing was loaded: good keys are applied
// even when others are bad. The material is untouched if the text is not a JSON object. Keys that
// are absent leave their properties as they were.
bool Material::LoadJson(const std::string& text, const std::string& file) {
    nlohmann::json doc;
    if (JsonError e; !ParseJsonText(text, doc, &e)) {
        Debug::LogErrorFormat("{}: not a material (expected a JSON object): {}", file, e.Describe());
        return false;
    }
    if (!doc.is_object()) {
        Debug::LogErrorFormat("{}: not a material (expected a JSON object)", file);
        return false;
    }
    bool clean = true;
    auto problem = [&](std::string_view key, std::string_view what) {
        Debug::LogErrorFormat("{}: '{}': {}", file, key, what);
        clean = false;
    };
    // nlohmann's default object is sorted by key, so file order does not matter: "color" is
    // applied before "colors", and a "_Color" inside "colors" wins.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& key = it.key();
        const nlohmann::json& v = it.value();
        if (key == "shader") {
            const Shader* s = v.is_string() ? Shader::Find(v.get<std::string>()) : nullptr;
            if (!s) problem(key, "unknown shader " + JsonQuote(v) + ", using Lit");
            // Also called with null after a problem, which selects the default shader.
            SetShader(s);
        } else if (key == "color" || key == "emission") {
            Color c;
            if (!ReadColor(v, c))
                problem(key, "expected \"#RRGGBB[AA]\" or [r, g, b(, a)]");
            else
                SetColor(key == "color" ? "_Color" : "_EmissionColor", c);
        } else if (key == "texture") {
            if (!v.is_string()) {
                problem(key, "expected a resource path");
            } else if (Texture* t = Resources::Load<Texture>(v.get<std::string>())) {
                SetMainTexture(t);
            } else {
                problem(key, "no texture at " + v.get<std::string>());
            }
        } else if (key == "textureScale" || key == "textureOffset") {
            Vector2 s;
            if (!ReadVector2(v, s))
                problem(key, "expected [x, y]");
            else if (key == "textureScale")
                SetMainTextureScale(s);
            else
                SetMainTextureOffset(s);
        } else if (key == "renderQueue") {
            // A whole number written as 3000.0 is a float to the parser and is rejected.
            if (!v.is_number_integer())
                problem(key, "expected an integer");
            else
                SetRenderQueue(v.get<int>());
        } else if (key == "floats" || key == "colors") {
            if (!v.is_object()) {
                problem(key, "expected an object of property names");
                continue;
            }
            // Each entry is judged alone, so one bad value does not drop its neighbours. Names are
            // not checked against the shader, so a misspelt one is stored without a message.
            for (auto p = v.begin(); p != v.end(); ++p) {
                if (key == "floats") {
                    if (!p.value().is_number())
                        problem(key + "." + p.key(), "expected a number");
                    else
                        SetFloat(p.key(), p.value().get<float>());
                } else {
                    Color c;
                    if (!ReadColor(p.value(), c))
                        problem(key + "." + p.key(), "expected a colour");
                    else
                        SetColor(p.key(), c);
                }
            }
        } else {
            problem(key, "unknown key");
        }
    }
    return clean;
}

void RegisterMaterialLoader() {
    Resources::RegisterLoader<Material>({".mat"}, [](const AssetSource& src) -> std::unique_ptr<Asset> {
        std::string err;
        auto text = ReadFile(src.filePath, &err);
        if (!text) {
            Debug::LogErrorFormat("{}: {}", src.filePath, err);
            return nullptr;
        }
        auto m = std::make_unique<Material>();
        // The result is ignored on purpose, so a file with errors still yields a material, at
        // worst one with default values; an unreadable file gives null.
        m->LoadJson(*text, src.filePath);  // problems are logged; the rest of the material stands
        return m;
    });
}

}  // namespace engine
