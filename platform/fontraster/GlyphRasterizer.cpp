// Glyph images through FreeType.
#include "platform/fontraster/GlyphRasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>

namespace Platform {

// Both handles stay null until Open fills them, which is what the destructor and the glyph calls
// test for.
struct GlyphRasterizer::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

GlyphRasterizer::GlyphRasterizer() : m_impl(std::make_unique<Impl>()) {}

GlyphRasterizer::~GlyphRasterizer()
{
    // The face goes first: ending the library also discards the faces it still has, and releasing
    // one after that would touch freed memory.
    if (m_impl->face) FT_Done_Face(m_impl->face);
    if (m_impl->library) FT_Done_FreeType(m_impl->library);
}

bool GlyphRasterizer::Open(const std::string& face, uint32_t pixelSize, std::string* error)
{
    if (!m_impl->library && FT_Init_FreeType(&m_impl->library) != 0) {
        if (error) *error = "FreeType cannot start";
        return false;
    }
    // A name without a slash is looked up in the sample font folder; one with a slash is used as
    // it stands.
    std::string path = face;
    if (path.find('/') == std::string::npos) path = std::string(QEL_SAMPLE_FONT_FOLDER) + "/" + face;
    if (FT_New_Face(m_impl->library, path.c_str(), 0, &m_impl->face) != 0) {
        if (error) *error = path + ": not a face FreeType can read";
        return false;
    }
    // The range is tested first, so FreeType is asked only for sizes from 1 to 256. A width of 0
    // means the same as the height.
    if (pixelSize == 0 || pixelSize > 256 || FT_Set_Pixel_Sizes(m_impl->face, 0, pixelSize) != 0) {
        if (error) *error = "pixel size " + std::to_string(pixelSize) + " is not 1 to 256";
        return false;
    }
    // FreeType gives these in 64ths of a pixel: 1216 becomes 19. The descender is negative below
    // the baseline, so -320 becomes -5 and is stored as 5.
    m_ascender = int32_t(m_impl->face->size->metrics.ascender >> 6);
    m_descender = int32_t(-(m_impl->face->size->metrics.descender >> 6));
    return true;
}

bool GlyphRasterizer::HasGlyph(uint32_t code) const
{
    // Index 0 is the face's missing-glyph image, so it counts as not having the character.
    return m_impl->face && FT_Get_Char_Index(m_impl->face, code) != 0;
}

// A code the face lacks can still succeed with the missing-glyph image; HasGlyph tells the two
// apart.
bool GlyphRasterizer::Render(uint32_t code, GlyphImage& out) const
{
    FT_Face f = m_impl->face;
    if (!f || FT_Load_Char(f, code, FT_LOAD_RENDER) != 0) return false;
    // The slot belongs to the face and is overwritten by the next load, so everything needed is
    // copied out of it.
    const FT_GlyphSlot g = f->glyph;
    out.advance = int32_t(g->advance.x >> 6);
    out.left = g->bitmap_left;
    out.top = g->bitmap_top;
    out.width = g->bitmap.width;
    out.height = g->bitmap.rows;
    // A glyph without ink, such as a space, has no rows: coverage ends up empty and only the
    // advance matters.
    out.coverage.assign(size_t(out.width) * out.height, 0);
    // FreeType's rows may be padded, so the source steps by pitch while the copy is packed at
    // width bytes a row.
    for (uint32_t y = 0; y < out.height; ++y)
        for (uint32_t x = 0; x < out.width; ++x)
            out.coverage[size_t(y) * out.width + x] = g->bitmap.buffer[int(y) * g->bitmap.pitch + int(x)];
    return true;
}

} // namespace Platform
