/*
 * Shows one cell of a sheet by scaling and shifting the material's main texture. Update collects
 * time and passes the next index to SetCurIndex, which wraps it into the range and writes the
 * offset; the tiling is written by Start and when the row or column count changes. The material
 * comes from the subclass on first use, unless one was set before.
 */
#include "ui/TextureSheetAnim.h"

#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/serialize/FieldVisitor.h"

namespace game {

void TextureSheetAnim::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("m_Row", m_Row);
    v.Field("m_Col", m_Col);
    v.Field("AnimBeginIndex", AnimBeginIndex);
    v.Field("AnimEndIndex", AnimEndIndex);
    v.Field("fps", fps);
    v.Field("PlayAnim", PlayAnim);
}

engine::Material* TextureSheetAnim::renderMat() {
    if (!m_RenderMat) m_RenderMat = GetRenderingMaterial();
    return m_RenderMat.get();
}

void TextureSheetAnim::SetRow(int value) {
    if (value == m_Row) return;
    m_Row = value;
    ApplyTiling();
}

void TextureSheetAnim::SetCol(int value) {
    if (value == m_Col) return;
    m_Col = value;
    ApplyTiling();
}

engine::Vector2 TextureSheetAnim::Tiling() const {
    return {m_Col != 0 ? 1.0f / static_cast<float>(m_Col) : 1.0f,
            m_Row != 0 ? 1.0f / static_cast<float>(m_Row) : 1.0f};
}

engine::Vector2 TextureSheetAnim::FrameOffset(int index) const {
    const engine::Vector2 tiling = Tiling();
    // Without columns the modulo and division below would divide by 0.
    if (m_Col == 0) return {static_cast<float>(index), static_cast<float>(m_Row - 1)};
    // Texture offsets count rows from the bottom, so the row is flipped. With 4 columns and 2
    // rows, cell 0 is at (0, 0.5) and cell 5 at (0.25, 0).
    return {tiling.x * static_cast<float>(index % m_Col),
            tiling.y * static_cast<float>(m_Row - 1 - index / m_Col)};
}

int TextureSheetAnim::Wrap(int value) const {
    const int span = AnimEndIndex - AnimBeginIndex;
    if (span <= 0) return value;
    // For the range 4 to 8, 13 loses two laps of 4 and becomes 5, while 2 loses none and is raised
    // to 6 below.
    int wrapped = value - ((value - AnimBeginIndex) / span) * span;
    // Division truncates toward zero, so a value below the range lands below it: one more lap.
    if (wrapped < AnimBeginIndex) wrapped += span;
    return wrapped;
}

void TextureSheetAnim::SetCurIndex(int value) {
    if (value == m_CurIndex) return;
    m_CurIndex = Wrap(value);
    if (engine::Material* mat = renderMat()) mat->SetMainTextureOffset(FrameOffset(m_CurIndex));
}

void TextureSheetAnim::ApplyTiling() {
    if (engine::Material* mat = renderMat()) mat->SetMainTextureScale(Tiling());
}

void TextureSheetAnim::Start() {
    ApplyTiling();
    // Playback starts here even if PlayAnim was loaded as false.
    StartAnim();
}

void TextureSheetAnim::Update() {
    if (!PlayAnim) return;
    timer += engine::Time::deltaTime();
    const float frameTime = fps > 0 ? 1.0f / static_cast<float>(fps) : 10000.0f;
    if (timer > frameTime) {
        // Time beyond the frame is dropped and one update moves one cell at most, so a game
        // running slower than `fps` plays the sheet slower and skips no cells.
        timer = 0;
        SetCurIndex(m_CurIndex + 1);
    }
}

}  // namespace game
