// Glyph images of a TrueType face at one pixel size: coverage bitmaps and the metrics that
// place them on a line, for the tool that bakes UI fonts.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

struct GlyphImage {
    int32_t advance = 0;  // pixels to the next pen position
    int32_t left = 0;     // bitmap's left edge from the pen
    int32_t top = 0;      // bitmap's top edge above the baseline
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> coverage; // width x height, row by row, 0..255
};

class GlyphRasterizer {
public:
    GlyphRasterizer();
    ~GlyphRasterizer();
    GlyphRasterizer(const GlyphRasterizer&) = delete;
    GlyphRasterizer& operator=(const GlyphRasterizer&) = delete;

    // A face file by path, or by file name in the system's face folder; false with the reason.
    bool Open(const std::string& face, uint32_t pixelSize, std::string* error);
    bool HasGlyph(uint32_t code) const;
    bool Render(uint32_t code, GlyphImage& out) const;
    // Pixels above and below the baseline that every glyph of the face fits in.
    int32_t GetAscender() const { return m_ascender; }
    int32_t GetDescender() const { return m_descender; }

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    int32_t m_ascender = 0, m_descender = 0;
};

} // namespace Platform
