/*
 * Builds a bitmap font from three files sharing one base path: the constructor takes the glyph
 * texture out of a texture archive, then reads the glyph table and the spacing. The texture comes
 * first because glyph texture coordinates are divided by its size. Without a texture or glyphs
 * IsValid() stays false, while a missing spacing file only leaves the spacing at 0. FindGlyph
 * reaches a glyph through an index table that maps a code, less the lowest code, to a glyph
 * number.
 */
#include "libs/zunutils/GfxFont.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "libs/genericlib/Memory.h"
#include "libs/iolib/EnFile.h"
#include "libs/zunutils/ArchiveLoading.h"
#include "libs/zunutils/FontMetricLines.h"
#include "platform/render/Manager.h"
#include "platform/render/Texture.h"

namespace {

// Only the first bytes of a spacing file are looked at.
constexpr size_t kSpcBuffer = 260;
// Glyph numbers are 16-bit and 0xFFFF means "none": lines past this many are not used.
constexpr uint32_t kMaxGlyphs = 0xFFFF;
} // namespace

CGfxFont::CGfxFont(ZUN::CRenderDevice* device, const char* folder, const char* name)
    : m_oId(name ? name : "")
{
    std::string fileName = name ? name : "";
    for (char& c : fileName)
        if (c == ' ') c = '_';
    m_basePath = std::string(folder ? folder : "") + fileName;

    const size_t cut = m_basePath.find_last_of("\\/");
    const std::string baseName = cut == std::string::npos ? m_basePath : m_basePath.substr(cut + 1);
    ZUN::TManager<ZUN::ITexture> textures;
    if (!LoadTextureArchive(device, (m_basePath + ".BIN").c_str(), textures, nullptr, GetArchiveLoadSettings()))
        return;
    // The texture is matched by the last part of the path, blanks already turned to '_', while
    // m_oId keeps the name as given: "Big One" looks for a texture named "Big_One" in
    // "Big_One.BIN".
    const uint64_t wanted = ZUN::CObjectId(baseName).Get64();
    for (size_t i = 0; i < textures.GetSize(); ++i) {
        ZUN::ITexture* t = textures.GetAt(i);
        if (t && t->GetNameId() == wanted) {
            // The font takes its own reference here, before the manager is emptied below.
            ZUN::ObjectRef::AddRef(t);
            m_pTexture = t;
            break;
        }
    }
    textures.RemoveAll();
    if (!m_pTexture) return;
    LoadMetFile((m_basePath + ".MET").c_str());
    LoadSpcFile((m_basePath + ".SPC").c_str());
}

CGfxFont::~CGfxFont() { ZUN::ObjectRef::Release(m_pTexture); }

// An empty file counts as read: it clears the glyphs and returns true, and the font is then not
// valid.
bool CGfxFont::LoadMetFile(const char* path)
{
    std::vector<uint8_t> bytes;
    if (!ReadFontFile(path, bytes)) return false;
    ReadMetBytes(bytes.data(), bytes.size());
    return true;
}

void CGfxFont::ReadMetBytes(const uint8_t* data, size_t size)
{
    m_aIndex.clear();
    m_aGlyphs.clear();
    // Above the highest code a line can have (0xFFFF), so the first usable line lowers it.
    m_uiLowestCode = 0x10000;
    m_uiHighestCode = 0;
    if (!data) size = 0;

    // The first pass counts the lines and finds the code range, the second fills the tables. Both
    // stop at the same count, so a code met in the second pass lies inside the index.
    uint32_t count = 0;
    ForEachFontMetricLine(data, size, [&](const FontMetricLine& line) {
        if (count == kMaxGlyphs) return;
        ++count;
        const uint32_t code = static_cast<uint32_t>(line.code);
        if (code < m_uiLowestCode) m_uiLowestCode = code;
        if (code > m_uiHighestCode) m_uiHighestCode = code;
    });
    if (count == 0) return;

    // A size of 1 stands in when there is no texture or it reports 0, which keeps the divisions
    // below defined.
    const float w = m_pTexture && m_pTexture->GetWidth() ? float(m_pTexture->GetWidth()) : 1.0f;
    const float h = m_pTexture && m_pTexture->GetHeight() ? float(m_pTexture->GetHeight()) : 1.0f;
    // Codes 65 to 90 give 26 entries; a code in the range without a line keeps kNoGlyph.
    m_aIndex.assign(m_uiHighestCode - m_uiLowestCode + 1, kNoGlyph);
    m_aGlyphs.reserve(count);
    ForEachFontMetricLine(data, size, [&](const FontMetricLine& line) {
        if (m_aGlyphs.size() == count) return;
        // When a code comes twice the later line wins; the earlier glyph keeps its number but no
        // code leads to it.
        m_aIndex[static_cast<uint32_t>(line.code) - m_uiLowestCode] = static_cast<uint16_t>(m_aGlyphs.size());
        SGfxGlyph g;
        const float gw = float(line.x1 - line.x0), gh = float(line.y1 - line.y0);
        g.m_aCorner[0] = {0.0f, 0.0f};
        g.m_aCorner[1] = {0.0f, gh};
        g.m_aCorner[2] = {gw, 0.0f};
        g.m_aCorner[3] = {gw, gh};
        const float u0 = float(line.x0) / w, v0 = float(line.y0) / h, u1 = float(line.x1) / w, v1 = float(line.y1) / h;
        g.m_aTexCoord[0] = {u0, v0};
        g.m_aTexCoord[1] = {u0, v1};
        g.m_aTexCoord[2] = {u1, v0};
        g.m_aTexCoord[3] = {u1, v1};
        g.m_vSize = {gw, gh};
        m_aGlyphs.push_back(g);
    });
}

bool CGfxFont::LoadSpcFile(const char* path)
{
    std::vector<uint8_t> bytes;
    if (!ReadFontFile(path, bytes)) return false;
    m_fSpacing = ReadSpcBytes(bytes.data(), bytes.size());
    return true;
}

float CGfxFont::ReadSpcBytes(const uint8_t* data, size_t size)
{
    if (!data) return 0.0f;
    char text[kSpcBuffer + 1];
    const size_t n = size < kSpcBuffer ? size : kSpcBuffer;
    // Zero bytes become blanks, as strchr and strtof would stop at them.
    for (size_t i = 0; i < n; ++i) text[i] = data[i] ? static_cast<char>(data[i]) : ' ';
    text[n] = 0;
    const char* second = std::strchr(text, '\n');
    if (!second) return 0.0f;
    ++second;
    char* end = nullptr;
    const float value = std::strtof(second, &end);
    // A spacing that is not a finite number reads as none.
    if (end == second || !std::isfinite(value)) return 0.0f;
    return value;
}

const SGfxGlyph* CGfxFont::FindGlyph(uint32_t code, uint32_t* glyphNumber) const
{
    if (m_aGlyphs.empty()) return nullptr;
    uint32_t number = kNoGlyph;
    if (code >= m_uiLowestCode && code <= m_uiHighestCode) number = m_aIndex[code - m_uiLowestCode];
    // Entry 0 belongs to the lowest code, which has a glyph by construction.
    if (number == kNoGlyph || number >= m_aGlyphs.size()) number = m_aIndex[0];
    if (number == kNoGlyph || number >= m_aGlyphs.size()) number = 0;
    if (glyphNumber) *glyphNumber = number;
    return &m_aGlyphs[number];
}
