// A UI renderer's ring of three frames over their vertex pools, for tests that read what a
// draw handed the renderer: the commands a frame added and their vertices.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Engine.h"
#include "platform/render/VertexBuffer.h"
#include "ui/render/MT_Renderer.h"
#include "ui/render/Renderer.h"
#include "ui/render/VertexManager.h"

namespace UiRenderTest {

struct RecordedFrame {
    RecordedFrame()
    {
        const uint32_t sizes[2] = {5000, 13000};
        for (UI::VertexManager& vm : pools) ready = vm.Initialize(&engine, "ui", sizes, 2, 1) && ready;
        ready = ready && ring.Initialize(&engine, "TestRenderer", sizes, 2, 1, pools);
    }
    ~RecordedFrame() { ring.Release(); }
    // Records one frame of `draw` into the renderer being filled; the commands it added (the
    // renderer keeps the earlier frames' until the ring moves on).
    template <typename Draw> std::vector<UI::Renderer::Command> Record(Draw&& draw)
    {
        const std::vector<UI::Renderer::Command>& all = ring.GetRenderer(ring.GetFillIndex())->GetCommands();
        const size_t before = all.size();
        UI::VertexManager& pool = pools[ring.GetFillIndex()];
        pool.BeginFrame();
        ring.BeginFrame();
        draw(ring);
        ring.EndFrame();
        pool.EndFrame();
        return std::vector<UI::Renderer::Command>(all.begin() + std::ptrdiff_t(before), all.end());
    }
    // Vertex i of a command: its position and colour.
    static ZUN::GVector2 Position(const UI::Renderer::Command& c, uint32_t i)
    {
        float xy[2];
        std::memcpy(xy, Vertex(c, i), 8);
        return {xy[0], xy[1]};
    }
    static uint32_t Colour(const UI::Renderer::Command& c, uint32_t i)
    {
        uint32_t argb = 0;
        std::memcpy(&argb, Vertex(c, i) + 16, 4);
        return argb;
    }
    static const uint8_t* Vertex(const UI::Renderer::Command& c, uint32_t i)
    {
        return c.pVertexBuffer->GetData() + size_t(c.firstVertex + int32_t(i)) * UI::VertexManager::kVertexSize;
    }

    ZUN::CEngine engine{ZUN::SEngineParams()};
    UI::VertexManager pools[3];
    UI::MT_Renderer ring;
    bool ready = true;
};

} // namespace UiRenderTest
