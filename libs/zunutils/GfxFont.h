// A bitmap font for texts painted into textures (driver names, numbers, plates): one
// texture holding every glyph, a metric file placing each character's glyph in it and a
// spacing file. Fonts are shared by reference between the registry and the text writers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "libs/genericlib/ObjectId.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace ZUN {
class CRenderDevice;
class ITexture;
} // namespace ZUN

// One glyph; corners in the order top-left, bottom-left, top-right, bottom-right.
struct SGfxGlyph {
    ZUN::GVector2 m_aCorner[4];   // in font texels, from the glyph's top-left
    ZUN::GVector2 m_aTexCoord[4]; // in 0..1 of the font texture
    ZUN::GVector2 m_vSize;        // width and height in font texels
};

class CGfxFont : public ZUN::Object {
public:
    static constexpr uint16_t kNoGlyph = 0xFFFF;

    // Reads folder + name (blanks as '_') + ".BIN", ".MET" and ".SPC". The font is usable
    // only when IsValid().
    CGfxFont(ZUN::CRenderDevice* device, const char* folder, const char* name);
    ~CGfxFont() override;
    CGfxFont(const CGfxFont&) = delete;
    CGfxFont& operator=(const CGfxFont&) = delete;

    // A texture and at least one glyph: every drawing path looks a glyph up.
    bool IsValid() const { return m_pTexture && !m_aGlyphs.empty(); }

    // The metric file: lines "code x0 y0 x1 y1" in texels, each ended by a carriage return.
    // False when the file cannot be opened (nothing changes then).
    bool LoadMetFile(const char* path);
    // The same from bytes in memory (the file's contents).
    void ReadMetBytes(const uint8_t* data, size_t size);
    // The spacing file: the number starting its second line; false when it cannot be opened.
    bool LoadSpcFile(const char* path);
    // The spacing read from the first 260 bytes of the file's contents; 0 without a number.
    static float ReadSpcBytes(const uint8_t* data, size_t size);

    // The glyph of a code; a code without one of its own draws with the lowest code's glyph.
    // Null only for a font without glyphs.
    const SGfxGlyph* FindGlyph(uint32_t code, uint32_t* glyphNumber = nullptr) const;
    // The pen's advance after a glyph: its width plus its height times the spacing, in texels.
    float GetGlyphAdvance(const SGfxGlyph& glyph) const { return glyph.m_vSize.x + glyph.m_vSize.y * m_fSpacing; }

    const ZUN::CObjectId& GetId() const { return m_oId; }
    ZUN::ITexture* GetTexture() const { return m_pTexture; }
    float GetSpacing() const { return m_fSpacing; }
    uint32_t GetGlyphCount() const { return static_cast<uint32_t>(m_aGlyphs.size()); }
    uint32_t GetLowestCode() const { return m_uiLowestCode; }
    uint32_t GetHighestCode() const { return m_uiHighestCode; }
    const ZUN::GVector2& GetGlyphCorner(const SGfxGlyph& glyph, int i) const { return glyph.m_aCorner[i & 3]; }
    const ZUN::GVector2& GetGlyphTexCoord(const SGfxGlyph& glyph, int i) const { return glyph.m_aTexCoord[i & 3]; }
    // Where the files were looked for: folder + name with blanks as '_'.
    const std::string& GetBasePath() const { return m_basePath; }

private:
    ZUN::CObjectId m_oId;
    std::string m_basePath;
    std::vector<uint16_t> m_aIndex;
    uint32_t m_uiLowestCode = 0;
    uint32_t m_uiHighestCode = 0;
    std::vector<SGfxGlyph> m_aGlyphs;
    float m_fSpacing = 0.0f;
    ZUN::ITexture* m_pTexture = nullptr;
};
