#pragma once
// Plays a sprite sheet on a material's main texture: the tiling shows one cell, the offset
// steps through the cells left to right, then top to bottom, at `fps`.
#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"
#include "engine/render/Material.h"

namespace game {

class TextureSheetAnim : public engine::Behaviour {
    LS_COMPONENT(TextureSheetAnim, engine::Behaviour)

    int AnimBeginIndex = 0;
    int AnimEndIndex = 0;  // excluded
    int fps = 0;           // 0: one frame per 10000 seconds
    bool PlayAnim = false;
    float timer = 0;

    engine::Material* renderMat();
    void SetRenderMat(engine::Material* mat) { m_RenderMat = mat; }
    int row() const { return m_Row; }
    void SetRow(int value);
    int col() const { return m_Col; }
    void SetCol(int value);
    int curIndex() const { return m_CurIndex; }
    void SetCurIndex(int value);

    void StartAnim() { PlayAnim = true; }
    void StopAnim() { PlayAnim = false; }

    engine::Vector2 Tiling() const;
    // The offset of cell `index` (not wrapped).
    engine::Vector2 FrameOffset(int index) const;
    // `value` wrapped into [begin, end) when the range is not empty.
    int Wrap(int value) const;

    void VisitFields(engine::FieldVisitor& v) override;
    void Start() override;
    void Update() override;

protected:
    virtual engine::Material* GetRenderingMaterial() = 0;

private:
    void ApplyTiling();

    engine::Ref<engine::Material> m_RenderMat;
    int m_Row = 1;
    int m_Col = 1;
    int m_CurIndex = 0;
};

}  // namespace game
