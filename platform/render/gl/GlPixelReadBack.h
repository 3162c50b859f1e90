// A measure the GPU draws into a row of a few pixels and the CPU reads a frame later: the
// row is copied into a pixel buffer at once and mapped only when asked for, by when the copy is
// long done and mapping waits on nothing.
#pragma once
#include <cstddef>
#include <cstdint>

namespace ZUN {

class GlPixelReadBack {
public:
    static constexpr uint32_t kMaxWidth = 8;
    explicit GlPixelReadBack(uint32_t width) : m_width(width < 1 ? 1 : width > kMaxWidth ? kMaxWidth : width) {}
    // Binds the row's target and viewport (made at the first call, in the current context),
    // with nothing tested or blended; the caller then draws the measure over it. False when it
    // cannot be made.
    bool Begin();
    // Starts reading the row just drawn.
    void End();
    // The row End started last (four bytes a pixel, red first), once: false when none waits.
    bool Collect(uint8_t (&rgba)[4 * kMaxWidth]);
    uint32_t GetWidth() const { return m_width; }

private:
    uint32_t m_width;
    uint32_t m_texture = 0, m_framebuffer = 0, m_pixels = 0;
    bool m_bPending = false;
};

} // namespace ZUN
