// UI fonts: loading the three files, glyph look-up with its fallbacks, the glyph cache.
#include "libs/plixplayer/Font.h"

#include "libs/genericlib/Memory.h"
#include "libs/iolib/EnFile.h"
#include "libs/plixplayer/FontMng.h"
#include "libs/zunutils/ArchiveLoading.h"
#include "libs/zunutils/DataRoot.h"
#include "libs/zunutils/FontMetricLines.h"
#include "libs/zunutils/GfxFont.h"
#include "platform/engine/Log.h"
#include "platform/render/Manager.h"
#include "platform/render/Texture.h"

namespace {

// Only the first bytes of a spacing file are read.
constexpr size_t kSpacingBytes = 260;
// Its glyph stands in for codes the font does not have; see GetGlyphSlot.
constexpr uint32_t kUnderscore = 95;
} // namespace

// The result names the three files and also the texture looked up in the archive: "Main Font"
// gives "Main_Font". A null name gives an empty base.
std::string CXR_ZFont::FileBase(const char* name)
{
    std::string base = name ? name : "";
    for (char& c : base)
        if (c == ' ') c = '_';
    return base;
}

// The id keeps the name as given, spaces included; only the file base has them replaced.
CXR_ZFont::CXR_ZFont(const char* name, CXR_ZFontMng* manager) : m_oNameId(name ? name : ""), m_pManager(manager)
{
    if (m_pManager) m_pManager->Add(this);
    LoadFiles(FileBase(name));
}

// Leaves the manager's list alone: Release takes the font out of it before deleting.
CXR_ZFont::~CXR_ZFont() { ReleaseResources(); }

// Only the page texture is essential: without it the font stays unloaded. A missing ".met" leaves
// it without glyphs and a missing ".spc" leaves the spacing at 0, and GetLastError then keeps the
// first of these failures.
void CXR_ZFont::LoadFiles(const std::string& base)
{
    const std::string path = std::string(kFolder) + base;
    // A font name comes from a movie: it must not lead out of the data.
    if (!IsPlainDataName(base) || base.find_first_of("\\/") != std::string::npos) {
        m_sError = "font name \"" + base + "\" leaves the font folder";
        return;
    }
    ZUN::TManager<ZUN::ITexture> textures;
    std::string error;
    if (!LoadTextureArchive(nullptr, (path + ".bin").c_str(), textures, &m_aArchiveMemory, GetArchiveLoadSettings(),
                            &error)) {
        m_sError = error.empty() ? path + ".bin: cannot be read" : error;
        return;
    }
    const uint64_t wanted = ZUN::CObjectId(base).Get64();
    for (size_t i = 0; i < textures.GetSize(); ++i)
        if (ZUN::ITexture* t = textures.GetAt(i); t && t->GetNameId() == wanted) {
            // The page has to be set before ReadMetrics runs, which divides by its size and stores
            // its pointer in each glyph.
            SetPage(t);
            break;
        }
    textures.RemoveAll();
    if (!m_apPages[0]) {
        m_sError = path + ".bin: no texture named \"" + base + "\"";
        return;
    }
    std::vector<uint8_t> bytes;
    if (ReadFontFile((path + ".met").c_str(), bytes))
        ReadMetrics(bytes.data(), bytes.size());
    else
        m_sError = path + ".met: cannot be read";
    if (ReadFontFile((path + ".spc").c_str(), bytes, kSpacingBytes))
        m_fSpacing = ReadSpacing(bytes.data(), bytes.size());
    else if (m_sError.empty())
        m_sError = path + ".spc: cannot be read";
    m_bLoaded = true;
}

void CXR_ZFont::SetPage(ZUN::ITexture* texture)
{
    // Taking the new reference first keeps the texture alive when it is already the current page.
    ZUN::ObjectRef::AddRef(texture);
    ZUN::ObjectRef::Release(m_apPages[0]);
    m_apPages[0] = texture;
}

float CXR_ZFont::ReadSpacing(const uint8_t* data, size_t size) { return CGfxFont::ReadSpcBytes(data, size); }

// Works in two passes: the first counts the lines and finds the lowest and highest code, the
// second fills a table sized for that range. Codes 65, 66 and 70 give a table of 6 entries, of
// which 67 to 69 stay kNoGlyph.
void CXR_ZFont::ReadMetrics(const uint8_t* data, size_t size)
{
    m_aCodeTable.clear();
    m_aGlyphs.clear();
    // The cache points into m_aGlyphs, so it cannot outlive the old glyphs.
    m_aCache.clear();
    m_uiFirstCode = 0x10000;
    m_uiLastCode = 0;
    size_t count = 0;
    ForEachFontMetricLine(data, size, [&](const FontMetricLine& line) {
        // Glyph numbers are 16-bit with 0xFFFF for none.
        if (count == kNoGlyph) return;
        ++count;
        m_uiFirstCode = std::min<uint32_t>(m_uiFirstCode, uint32_t(line.code));
        m_uiLastCode = std::max<uint32_t>(m_uiLastCode, uint32_t(line.code));
    });
    if (count == 0) return;
    ZUN::ITexture* page = m_apPages[0];
    const float w = page && page->GetWidth() ? float(page->GetWidth()) : 1.0f;
    const float h = page && page->GetHeight() ? float(page->GetHeight()) : 1.0f;
    m_aCodeTable.assign(m_uiLastCode - m_uiFirstCode + 1, kNoGlyph);
    m_aGlyphs.reserve(count);
    ForEachFontMetricLine(data, size, [&](const FontMetricLine& line) {
        // Stops at the same line as the first pass, so the codes seen here lie within the range
        // found there.
        if (m_aGlyphs.size() == count) return;
        // When a code repeats, the last line wins; the earlier glyphs keep their slots but the
        // table no longer leads to them.
        m_aCodeTable[uint32_t(line.code) - m_uiFirstCode] = uint16_t(m_aGlyphs.size());
        CXR_ZGlyph g;
        // The scale is applied here, so a later SetScale does not resize glyphs already read.
        const float gw = float(line.x1 - line.x0) * m_vScale.x, gh = float(line.y1 - line.y0) * m_vScale.y;
        g.m_aCorner[0] = {0.0f, 0.0f};
        g.m_aCorner[1] = {0.0f, gh};
        g.m_aCorner[2] = {gw, 0.0f};
        g.m_aCorner[3] = {gw, gh};
        // On a page 256 wide, x from 64 to 96 gives u from 0.25 to 0.375.
        const float u0 = float(line.x0) / w, v0 = float(line.y0) / h, u1 = float(line.x1) / w, v1 = float(line.y1) / h;
        g.m_aTexCoord[0] = {u0, v0};
        g.m_aTexCoord[1] = {u0, v1};
        g.m_aTexCoord[2] = {u1, v0};
        g.m_aTexCoord[3] = {u1, v1};
        g.m_vSize = {gw, gh};
        g.m_pTexture = page;
        g.m_uiCode = uint16_t(line.code);
        g.m_bColourMarker = line.code == CXR_ZGlyph::kColourMarkerCode;
        m_aGlyphs.push_back(g);
    });
    // Users registered before this read get a new, empty table; their texts must go through
    // CacheGlyphs again.
    if (m_uiCacheUsers) m_aCache.assign(GetCodeSpan(), nullptr);
}

void CXR_ZFont::IncreaseReference()
{
    ZUN_CHECK(!m_oNameId.IsEqual(ZUN::CObjectId()) || m_uiRefs > 0, "CXR_ZFont::IncreaseReference",
              "font already released");
    ++m_uiRefs;
}

bool CXR_ZFont::Release()
{
    ZUN_CHECK(m_uiRefs > 0, "CXR_ZFont::Release", "No one refer to this!!");
    // Stops the unsigned count from wrapping round to 65535.
    if (m_uiRefs == 0) return false;
    if (--m_uiRefs > 0) return false;
    m_oNameId = ZUN::CObjectId();
    if (m_pManager) m_pManager->Remove(this);
    // After a true result the caller must not touch the font again.
    delete this;
    return true;
}

void CXR_ZFont::ReleaseResources()
{
    m_aGlyphs.clear();
    m_aCodeTable.clear();
    m_aCache.clear();
    for (ZUN::ITexture*& page : m_apPages) {
        ZUN::ObjectRef::Release(page);
        page = nullptr;
    }
    m_aArchiveMemory.clear();
}

// With codes 65 to 90 only, code 200 takes slot 0, because 95 is out of range. If 95 is in range
// but has no glyph itself, the result is kNoGlyph, which GetGlyph turns into null.
uint32_t CXR_ZFont::GetGlyphSlot(uint32_t code) const
{
    if (m_aCodeTable.empty()) return 0;
    uint32_t slot = kNoGlyph;
    if (code >= m_uiFirstCode && code <= m_uiLastCode) slot = m_aCodeTable[code - m_uiFirstCode];
    if (slot != kNoGlyph) return slot;
    if (kUnderscore >= m_uiFirstCode && kUnderscore <= m_uiLastCode) return m_aCodeTable[kUnderscore - m_uiFirstCode];
    return 0;
}

// The pointer leads into the font's own glyph list and holds until the metrics are read again or
// the font is destroyed.
const CXR_ZGlyph* CXR_ZFont::GetGlyph(uint32_t code, uint32_t* slot) const
{
    const uint32_t s = GetGlyphSlot(code);
    if (slot) *slot = s;
    if (s >= kNoGlyph || s >= m_aGlyphs.size()) return nullptr;
    return &m_aGlyphs[s];
}

void CXR_ZFont::AddGlyphUser()
{
    // Only the first user creates the table; later ones share it with whatever is already cached.
    if (m_uiCacheUsers++ == 0) m_aCache.assign(GetCodeSpan(), nullptr);
}

void CXR_ZFont::RemoveGlyphUser()
{
    if (m_uiCacheUsers == 0) return;
    if (--m_uiCacheUsers == 0) m_aCache.clear();
}

void CXR_ZFont::CacheGlyphs(const char16_t* text)
{
    // Does nothing until AddGlyphUser has made the table.
    if (!text || m_aCache.empty()) return;
    for (; *text; ++text) {
        uint32_t slot = 0;
        const CXR_ZGlyph* g = GetGlyph(*text, &slot);
        // Several lines may share a code, so a glyph number can lie past the code span.
        if (g && slot < m_aCache.size()) m_aCache[slot] = g;
    }
}

const CXR_ZGlyph* CXR_ZFont::GetCachedGlyph(uint32_t code) const
{
    if (m_aCache.empty()) return nullptr;
    const uint32_t slot = GetGlyphSlot(code);
    return slot < m_aCache.size() ? m_aCache[slot] : nullptr;
}
