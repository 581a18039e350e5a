#pragma once
// A sprite sheet on a UI image: the image's material, made its own on first use.
#include "engine/ui/Image.h"
#include "ui/TextureSheetAnim.h"

namespace game {

class ImageSheetAnim : public TextureSheetAnim {
    LS_COMPONENT(ImageSheetAnim, TextureSheetAnim)

    void Awake() override;

protected:
    engine::Material* GetRenderingMaterial() override;

private:
    engine::Ref<engine::Image> m_Image;
    engine::Ref<engine::Material> m_Own;
};

}  // namespace game
