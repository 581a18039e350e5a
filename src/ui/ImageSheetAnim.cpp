/*
 * Gives the sheet animation a material of its own, created on first request and then reused, which
 * starts with the texture of the image's active sprite.
 */
#include "ui/ImageSheetAnim.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"

namespace game {

void ImageSheetAnim::Awake() {
    m_Image = GetComponent<engine::Image>();
}

engine::Material* ImageSheetAnim::GetRenderingMaterial() {
    // Without an image or a running engine there is no material, and the result is null.
    if (!m_Image) return nullptr;
    if (!m_Own && engine::Engine::Exists()) {
        engine::Material* mat = engine::Engine::Get().CreateAsset<engine::Material>();
        if (const engine::Sprite* s = m_Image->activeSprite())
            mat->SetMainTexture(const_cast<engine::Texture2D*>(s->textureObject()));
        m_Own = mat;
    }
    return m_Own.get();
}

}  // namespace game
