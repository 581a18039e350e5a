/*
 * Takes the place of a drawing backend without producing pixels: it counts frames, views and
 * draws, and collects what the current frame asked for. One class serves both factories, which
 * differ only in whether draw calls are kept.
 */
#include "engine/render/RenderDevice.h"

namespace engine {

namespace {

class NullDevice final : public RenderDevice {
public:
    explicit NullDevice(bool recording) : m_Recording(recording) {}

    const char* name() const override { return "null"; }
    bool drawsPixels() const override { return false; }
    bool takesDraws() const override { return m_Recording; }
    void BeginFrame(int, int) override {
        ++m_Stats.frames;
        // The lists are emptied here and not in EndFrame, so a finished frame can still be
        // inspected until the next one begins.
        m_FrameViews.clear();
        m_FrameDraws.clear();
    }
    void BeginView(const ViewDesc& view) override {
        ++m_Stats.views;
        m_FrameViews.push_back(view.label);
    }
    void Draw(const DrawCall& call) override {
        ++m_Stats.draws;
        if (m_Recording) m_FrameDraws.push_back(call);
    }
    void EndFrame() override {}
    bool ReadPixels(std::vector<uint8_t>&, int&, int&) override { return false; }

private:
    bool m_Recording;
};

}  // namespace

std::unique_ptr<RenderDevice> CreateNullDevice() {
    return std::make_unique<NullDevice>(false);
}

std::unique_ptr<RenderDevice> CreateRecordingDevice() {
    return std::make_unique<NullDevice>(true);
}

}  // namespace engine
