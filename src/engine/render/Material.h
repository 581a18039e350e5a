#pragma once
// A shader and the values of its properties. Renderers share materials; Renderer::material()
// makes a renderer its own copy before a change, as game code expects.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/resources/Asset.h"

namespace engine {

class Material : public Asset {
public:
    static constexpr const char* StaticTypeName() { return "Material"; }
    const char* TypeName() const override { return "Material"; }

    Material();
    explicit Material(const Shader* shader);
    // Shader and every property of another material.
    void CopyPropertiesFrom(const Material& other);

    const Shader* shader() const { return m_Shader; }
    void SetShader(const Shader* shader);

    // "_Color" (also "_TintColor").
    Color color() const { return m_Color; }
    void SetColor(Color c) { SetColor("_Color", c); }
    void SetColor(std::string_view property, Color c);
    // Opaque black for a colour that was never set (white for "_Color").
    Color GetColor(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property) const;  // 0 when never set (see DefaultFloat)
    void SetTexture(std::string_view property, Texture* texture);
    Texture* GetTexture(std::string_view property) const;
    // True when the shader declares the property.
    bool HasProperty(std::string_view property) const;
    // The same by Shader::PropertyToID.
    void SetColor(int propertyId, Color c) { SetColor(Shader::PropertyName(propertyId), c); }
    Color GetColor(int propertyId) const { return GetColor(Shader::PropertyName(propertyId)); }
    void SetFloat(int propertyId, float v) { SetFloat(Shader::PropertyName(propertyId), v); }
    float GetFloat(int propertyId) const { return GetFloat(Shader::PropertyName(propertyId)); }
    bool HasProperty(int propertyId) const { return HasProperty(Shader::PropertyName(propertyId)); }

    Texture* mainTexture() const { return m_MainTexture.get(); }
    void SetMainTexture(Texture* t) { SetTexture("_MainTex", t); }
    Vector2 mainTextureScale() const { return {m_MainST.x, m_MainST.y}; }
    Vector2 mainTextureOffset() const { return {m_MainST.z, m_MainST.w}; }
    void SetMainTextureScale(Vector2 s);
    void SetMainTextureOffset(Vector2 o);
    Vector4 mainTextureST() const { return m_MainST; }

    // -1 (the default) takes the shader's queue.
    int renderQueue() const;
    void SetRenderQueue(int queue);

    // What the built-in shaders read besides colour and texture: x/y/z/w per shader kind
    // (lit: rim, wrap; glow: core width, intensity, veil; particle: soft disc; text: outline width),
    // and the second colour (emission, or the text outline colour).
    Vector4 shaderParams() const;
    Color secondaryColor() const;
    Color emissionColor() const { return m_Emission; }

    // How strongly a glow camera draws it: "_Glow" when set, else 1 for the glow shader and
    // 0 (not drawn) for every other shader.
    float glowStrength() const;

    uint32_t changeVersion() const { return m_Version; }

    // A problem-free material from a .mat file (JSON); problems are logged with the file and
    // the key, and the value is left at its default.
    bool LoadJson(const std::string& text, const std::string& fileForMessages);

private:
    struct NamedColor {
        std::string name;
        Color value;
    };
    struct NamedFloat {
        std::string name;
        float value;
    };
    struct NamedTexture {
        std::string name;
        Ref<Texture> value;
    };

    const Shader* m_Shader = nullptr;
    Color m_Color = Color::white;
    Color m_Emission = Color::black;
    Ref<Texture> m_MainTexture;
    Vector4 m_MainST{1, 1, 0, 0};
    int m_RenderQueue = -1;
    std::vector<NamedColor> m_Colors;
    std::vector<NamedFloat> m_Floats;
    std::vector<NamedTexture> m_Textures;
    uint32_t m_Version = 1;
};

// Built-in default values of the float properties the shaders read.
float DefaultFloat(std::string_view property);

void RegisterMaterialLoader();

}  // namespace engine
