/*
 * Recolours blade and weapon models for a skin. A fixed table of looks, built on first use, is
 * searched by skin id. The two Apply functions walk the renderers below a root and write the
 * look's colours only where the material matches: by shader name for the glowing blade, by
 * material path or name for the weapon's edge.
 */
#include "blade/BladeSkins.h"

#include <array>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"

namespace game {

namespace {

// Splits 0xRRGGBB into channels from 0 to 1 with alpha 1: 0xFF7A1A has the bytes 255, 122 and 26,
// giving 1, about 0.48 and about 0.10.
engine::Color Hex(unsigned rgb) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, 1};
}

const std::array<BladeSkinLook, 6>& Looks() {
    static const std::array<BladeSkinLook, 6> looks{{
        {1, Hex(0x3DF2FF), Hex(0xFFFFFF), 1.6f, 0.30f, Hex(0xD8E6F0)},
        {2, Hex(0xFF7A1A), Hex(0xFFE7A3), 1.8f, 0.30f, Hex(0xFF9A4D)},
        {3, Hex(0x3DFF6E), Hex(0xEDFFE8), 1.6f, 0.24f, Hex(0x5BE38A)},
        {4, Hex(0xB061FF), Hex(0xF5EBFF), 1.9f, 0.36f, Hex(0xC08CFF)},
        {5, Hex(0xFFC700), Hex(0xFFFFFF), 2.0f, 0.40f, Hex(0xFFD84D)},
        {6, Hex(0xFF2E4D), Hex(0xFFD6DC), 1.8f, 0.22f, Hex(0xFF5C74)},
    }};
    return looks;
}

constexpr const char* GlowShader = "Glow/Additive";
constexpr const char* EdgeMaterial = "Scene/Battle/Materials/WeaponBlade";
constexpr const char* EdgeMaterialName = "WeaponBlade";

std::vector<engine::Renderer*> RenderersBelow(engine::GameObject* root) {
    std::vector<engine::Renderer*> renderers;
    if (root) root->GetComponentsInChildren(renderers, true);
    return renderers;
}

}  // namespace

// An id not in the table gets the first row, so 0 or 9 looks like skin 1 and callers need no
// check.
const BladeSkinLook& BladeSkin(int skinId) {
    for (const BladeSkinLook& look : Looks())
        if (look.skinId == skinId) return look;
    return Looks().front();
}

void ApplyBladeSkin(engine::GameObject* blade, int skinId) {
    const BladeSkinLook& look = BladeSkin(skinId);
    for (engine::Renderer* r : RenderersBelow(blade)) {
        const engine::Material* shared = r->sharedMaterial();
        // Tested on the shared material, so that material(), which gives the renderer its own
        // copy, is reached only for glow renderers.
        if (!shared || !shared->shader() || shared->shader()->name != GlowShader) continue;
        engine::Material* m = r->material();
        m->SetColor(look.glow);
        m->SetColor("_EmissionColor", look.core);
        m->SetFloat("_Intensity", look.intensity);
        m->SetFloat("_CoreWidth", look.coreWidth);
    }
}

void ApplyWeaponSkin(engine::GameObject* weapon, int skinId) {
    const BladeSkinLook& look = BladeSkin(skinId);
    for (engine::Renderer* r : RenderersBelow(weapon)) {
        // After the first tint the renderer holds its own copy, named after the original.
        const engine::Material* shared = r->sharedMaterial();
        if (shared && (shared->resourcePath() == EdgeMaterial ||
                       shared->name().find(EdgeMaterialName) != std::string::npos))
            r->material()->SetColor(look.edge);
    }
}

}  // namespace game
