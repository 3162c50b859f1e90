// A bitmap font of the UI, shared by name between the texts that use it: a page texture
// from the font's texture archive (".bin"), glyph rectangles from its ".met" and a spacing
// from its ".spc", all under "Menu\Font\". The last release destroys it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "libs/genericlib/ObjectId.h"
#include "libs/plixplayer/Glyph.h"
#include "platform/engine/Math.h"

class CXR_ZFontMng;

class CXR_ZFont {
public:
    static constexpr uint16_t kNoGlyph = 0xFFFF;
    static constexpr uint32_t kPageCount = 3;

    // Appends the font to the manager and loads its files; IsLoaded tells whether the
    // ".bin" gave a page texture.
    CXR_ZFont(const char* name, CXR_ZFontMng* manager);
    ~CXR_ZFont();
    CXR_ZFont(const CXR_ZFont&) = delete;
    CXR_ZFont& operator=(const CXR_ZFont&) = delete;

    // The folder and file base of a font name: spaces become '_'.
    static std::string FileBase(const char* name);
    static constexpr const char* kFolder = "Menu\\Font\\";

    void IncreaseReference();
    // True when this was the last reference: the font is then destroyed.
    bool Release();
    uint16_t GetReferenceCount() const { return m_uiRefs; }
    // The manager goes before the font: the font is no longer in its list.
    void DetachManager() { m_pManager = nullptr; }

    // The glyph slot of a code; a code without a glyph takes the slot of '_' when the font
    // has codes around it, else slot 0.
    uint32_t GetGlyphSlot(uint32_t code) const;
    // Null for a font without glyphs or a slot without one.
    const CXR_ZGlyph* GetGlyph(uint32_t code, uint32_t* slot = nullptr) const;
    uint32_t GetCodeSpan() const { return m_aCodeTable.empty() ? 0 : m_uiLastCode - m_uiFirstCode + 1; }
    uint32_t GetGlyphCount() const { return uint32_t(m_aGlyphs.size()); }
    // A glyph's advance: its width plus the spacing times its height.
    float GetAdvance(const CXR_ZGlyph& g) const { return g.m_vSize.x + m_fSpacing * g.m_vSize.y; }

    // The glyph cache of dynamic texts: a table of glyphs by slot while it has users.
    void AddGlyphUser();
    void RemoveGlyphUser();
    void CacheGlyphs(const char16_t* text);
    const CXR_ZGlyph* GetCachedGlyph(uint32_t code) const;

    // The ".met" of a page, from bytes (the file's contents); the page texture gives the
    // texture coordinates (a page without texture counts as 1 x 1).
    void ReadMetrics(const uint8_t* data, size_t size);
    // The spacing from a ".spc" file's contents.
    static float ReadSpacing(const uint8_t* data, size_t size);

    const ZUN::CObjectId& GetNameId() const { return m_oNameId; }
    bool IsLoaded() const { return m_bLoaded; }
    float GetSpacing() const { return m_fSpacing; }
    void SetSpacing(float spacing) { m_fSpacing = spacing; }
    ZUN::ITexture* GetPage(uint32_t i) const { return i < kPageCount ? m_apPages[i] : nullptr; }
    // Gives the font a page texture (one reference taken), for fonts made from memory.
    void SetPage(ZUN::ITexture* texture);
    const ZUN::GVector2& GetScale() const { return m_vScale; }
    void SetScale(const ZUN::GVector2& s) { m_vScale = s; }
    // Text height and shadow offset set by edit texts.
    void SetHeight(uint16_t height)
    {
        m_uiHeight = height;
        m_vShadowOffset = {1.0f, 1.0f};
    }
    uint16_t GetHeight() const { return m_uiHeight; }
    const ZUN::GVector2& GetShadowOffset() const { return m_vShadowOffset; }
    // Why a file of the font was not read (empty when all were).
    const std::string& GetLastError() const { return m_sError; }

    CXR_ZFont* m_pNext = nullptr;
    CXR_ZFont* m_pPrev = nullptr;

private:
    void LoadFiles(const std::string& base);
    void ReleaseResources();

    ZUN::CObjectId m_oNameId;
    uint16_t m_uiRefs = 0;
    CXR_ZFontMng* m_pManager;
    std::vector<const CXR_ZGlyph*> m_aCache;
    uint8_t m_uiCacheUsers = 0;
    bool m_bLoaded = false;
    std::vector<uint8_t> m_aArchiveMemory;
    uint32_t m_uiFirstCode = 0x10000;
    uint32_t m_uiLastCode = 0;
    std::vector<uint16_t> m_aCodeTable;
    std::vector<CXR_ZGlyph> m_aGlyphs;
    float m_fSpacing = 0.0f;
    ZUN::ITexture* m_apPages[kPageCount] = {};
    ZUN::GVector2 m_vScale{1.0f, 1.0f};
    uint16_t m_uiHeight = 0;
    ZUN::GVector2 m_vShadowOffset{1.0f, 1.0f};
    std::string m_sError;
};
