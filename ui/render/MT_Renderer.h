// The renderer one 2D layer records its frame into on the main thread; the render side plays
// the recorded calls back a frame later. Headless, the record is what a frame drew.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace UI {

class MT_Renderer {
public:
    enum Call : uint8_t {
        kQuad,            // a stage background quad
        kCharacter,       // one placed character (kind and id), its world matrix and colour
        kBeginMask,
        kApplyMask,
        kEndMask,
        kPushRenderTarget,
        kPopRenderTarget,
    };
    struct Record {
        Call call = kQuad;
        uint8_t kind = 0;     // character kind for kCharacter
        uint16_t id = 0;      // character id for kCharacter
        uint32_t colour = 0;  // ARGB of a quad
        float matrix[6] = {}; // _11, _12, _21, _22, _41, _42
        int16_t colourTransform[8] = {256, 256, 256, 256, 0, 0, 0, 0};
        const void* target = nullptr; // render target of kPushRenderTarget
    };

    MT_Renderer() { m_records.reserve(256); }

    // Starts a new frame; storage is reused, so a steady frame allocates nothing.
    void BeginFrame() { m_records.clear(); }

    void DrawQuad(const float corners[8], uint32_t colour);
    void DrawCharacter(uint8_t kind, uint16_t id, const float matrix[6], const int16_t colourTransform[8]);
    void BeginMask() { Push(kBeginMask); }
    void ApplyMask() { Push(kApplyMask); }
    void EndMask() { Push(kEndMask); }
    void PushRenderTarget(const void* texture);
    void PopRenderTarget() { Push(kPopRenderTarget); }

    const std::vector<Record>& GetRecords() const { return m_records; }
    size_t Count(Call call) const;

private:
    void Push(Call call);

    std::vector<Record> m_records;
};

} // namespace UI
