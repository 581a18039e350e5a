/*
 * Describes the built-in shaders in a table built on first use and answers lookups in it by name
 * or alias. The table is constant afterwards, so the Shader pointers handed out stay valid and can
 * be compared by address. A separate list, which grows as names are asked for, turns property
 * names into small integers and back.
 */
#include "engine/render/Shader.h"

#include <algorithm>
#include <memory>

namespace engine {

namespace {

// `shaders` owns the objects, while `all` and `aliases` hold plain pointers to them. Each shader
// lives on the heap, so those pointers survive growth of the vectors and a move of the whole
// table.
struct Table {
    std::vector<std::unique_ptr<Shader>> shaders;
    std::vector<const Shader*> all;
    std::vector<std::pair<std::string, const Shader*>> aliases;

    const Shader* Add(std::string name, ShaderKind kind, BlendMode blend, CullMode cull, int queue,
                      std::vector<std::string> props) {
        auto s = std::make_unique<Shader>();
        s->name = std::move(name);
        s->kind = kind;
        s->blend = blend;
        s->cull = cull;
        s->renderQueue = queue;
        // Blended surfaces leave the depth buffer alone, since otherwise they would hide what is
        // drawn behind them later.
        s->depthWrite = blend == BlendMode::Opaque;
        s->properties = std::move(props);
        // The plain pointer is taken before the move below, which empties `s`; that is also why
        // the result is read from all.back().
        all.push_back(s.get());
        shaders.push_back(std::move(s));
        return all.back();
    }
    void Alias(std::string name, const Shader* s) { aliases.emplace_back(std::move(name), s); }
};

const Table& Shaders() {
    // Initialised by a lambda run on the first call; the language guarantees that this happens
    // once, even with several threads.
    static const Table table = [] {
        Table t;
        using K = ShaderKind;
        using B = BlendMode;
        const std::vector<std::string> lit = {"_Color", "_MainTex", "_EmissionColor", "_Rim", "_Wrap"};
        const std::vector<std::string> unlit = {"_Color", "_MainTex", "_EmissionColor"};
        const std::vector<std::string> glow = {"_Color",     "_MainTex",   "_EmissionColor",
                                               "_CoreWidth", "_Intensity", "_Veil"};
        const std::vector<std::string> particle = {"_Color", "_TintColor", "_MainTex", "_SoftDisc"};
        const std::vector<std::string> ui = {"_Color", "_MainTex"};
        const std::vector<std::string> text = {"_Color", "_MainTex", "_OutlineColor", "_OutlineWidth"};
        // Must stay the first shader added, because Default() returns the front of the list.
        const Shader* litOpaque = t.Add("Lit", K::Lit, B::Opaque, CullMode::Back, RenderQueue::Geometry, lit);
        // The only blended shader here that still culls back faces; the others show both sides.
        const Shader* litTransparent =
            t.Add("Lit/Transparent", K::Lit, B::Transparent, CullMode::Back, RenderQueue::Transparent, lit);
        const Shader* unlitOpaque =
            t.Add("Unlit", K::Unlit, B::Opaque, CullMode::Back, RenderQueue::Geometry, unlit);
        const Shader* unlitTransparent = t.Add("Unlit/Transparent", K::Unlit, B::Transparent, CullMode::Off,
                                               RenderQueue::Transparent, unlit);
        const Shader* unlitAdditive =
            t.Add("Unlit/Additive", K::Unlit, B::Additive, CullMode::Off, RenderQueue::Transparent, unlit);
        const Shader* glowAdditive =
            t.Add("Glow/Additive", K::Glow, B::Additive, CullMode::Off, RenderQueue::Transparent, glow);
        const Shader* particlesAdditive = t.Add("Particles/Additive", K::Particle, B::Additive, CullMode::Off,
                                                RenderQueue::Transparent, particle);
        const Shader* particlesAlpha = t.Add("Particles/Alpha Blended", K::Particle, B::Transparent,
                                             CullMode::Off, RenderQueue::Transparent, particle);
        const Shader* uiDefault =
            t.Add("UI/Default", K::UI, B::Transparent, CullMode::Off, RenderQueue::Transparent, ui);
        const Shader* textShader =
            t.Add("Text", K::Text, B::Transparent, CullMode::Off, RenderQueue::Transparent, text);
        // An alias leads to the same object, not a copy: Find("Diffuse") returns the pointer
        // Find("Lit") does, and its name reads "Lit".
        t.Alias("Standard", litOpaque);
        t.Alias("Diffuse", litOpaque);
        t.Alias("Legacy Shaders/Diffuse", litOpaque);
        t.Alias("Transparent/Diffuse", litTransparent);
        t.Alias("Unlit/Color", unlitOpaque);
        t.Alias("Unlit/Texture", unlitOpaque);
        t.Alias("Sprites/Default", unlitTransparent);
        t.Alias("Mobile/Particles/Additive", particlesAdditive);
        t.Alias("Legacy Shaders/Particles/Additive", particlesAdditive);
        t.Alias("Legacy Shaders/Particles/Alpha Blended", particlesAlpha);
        t.Alias("Particles/Standard Unlit", particlesAlpha);
        t.Alias("Glow", glowAdditive);
        t.Alias("Additive", unlitAdditive);
        t.Alias("GUI/Text Shader", textShader);
        t.Alias("UI", uiDefault);
        return t;
    }();
    return table;
}

}  // namespace

// Real names are tried before aliases, so an alias can never shadow a shader of that name. The
// match is exact, including case.
const Shader* Shader::Find(std::string_view name) {
    const Table& t = Shaders();
    for (const Shader* s : t.all)
        if (s->name == name) return s;
    for (const auto& [alias, s] : t.aliases)
        if (alias == name) return s;
    return nullptr;
}

const Shader* Shader::Default() {
    return Shaders().all.front();
}

const std::vector<const Shader*>& Shader::All() {
    return Shaders().all;
}

namespace {
std::vector<std::string>& PropertyNames() {
    static std::vector<std::string> names;
    return names;
}
}  // namespace

// The id is the index in the list: the first name asked for gets 0, the next new one 1, and a
// repeated name its old index. Entries are never removed or reordered, which keeps ids stable.
// They depend on the order of the calls, so they mean nothing in another run.
int Shader::PropertyToID(std::string_view property) {
    auto& names = PropertyNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == property) return int(i);
    names.emplace_back(property);
    return int(names.size()) - 1;
}

const std::string& Shader::PropertyName(int id) {
    // Static, so that a reference to it can be returned for a negative or too large id.
    static const std::string kNone;
    const auto& names = PropertyNames();
    return id >= 0 && size_t(id) < names.size() ? names[size_t(id)] : kNone;
}

bool Shader::HasProperty(std::string_view property) const {
    return std::find(properties.begin(), properties.end(), property) != properties.end();
}

}  // namespace engine
