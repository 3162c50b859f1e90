// The player's fonts: loaded on first request, shared by name with reference counts, and
// replaced by the default font when a font's files cannot be read.
#pragma once
#include <string>

#include "libs/genericlib/ObjectId.h"
#include "libs/plixplayer/Font.h"

class CXR_ZFontMng {
public:
    static constexpr const char* kDefaultFontName = "PlixDefaultFont";

    CXR_ZFontMng() = default;
    // Releases every font once, from the head.
    ~CXR_ZFontMng();
    CXR_ZFontMng(const CXR_ZFontMng&) = delete;
    CXR_ZFontMng& operator=(const CXR_ZFontMng&) = delete;

    // The font with one reference for the caller: loaded when needed, the default font when
    // it cannot be loaded, null when neither can (GetLastError says why).
    CXR_ZFont* GetFont(const char* name);
    // A loaded font by id with one reference for the caller, or null.
    CXR_ZFont* Find(const ZUN::CObjectId& id);
    void Add(CXR_ZFont* font);
    void Remove(CXR_ZFont* font);

    void SetDefaultFontName(const char* name) { m_sDefault = name ? name : ""; }
    const std::string& GetDefaultFontName() const { return m_sDefault; }
    size_t GetCount() const;
    CXR_ZFont* GetHead() const { return m_pHead; }
    const std::string& GetLastError() const { return m_sError; }

    // The name a request is looked up under: the old "Edo" sizes read the "Lead paint" ones.
    static std::string LookupName(const char* name);

private:
    CXR_ZFont* m_pHead = nullptr;
    CXR_ZFont* m_pTail = nullptr;
    std::string m_sDefault = kDefaultFontName;
    std::string m_sError;
};
