// One line of a static text character: the font it is set in, its offsets, colour and height,
// and the key of its words in the movie's text dictionary, resolved into the loaded language.
#pragma once
#include <cstdint>

#include "libs/genericlib/ObjectId.h"

class CXR_ZFlashFile;
class CXR_ZFont;
class CXR_ZTextDictionary;

class CXR_ZTextRecord {
public:
    // The colour of a record that gave none.
    static constexpr uint32_t kNoColour = 0xFFFFFFFFu;

    CXR_ZTextRecord() = default;
    ~CXR_ZTextRecord() { ReleaseFont(); }
    CXR_ZTextRecord(const CXR_ZTextRecord&) = delete;
    CXR_ZTextRecord& operator=(const CXR_ZTextRecord&) = delete;

    // Stores the key and resolves it at once in the movie's text dictionary (the text stays
    // null while the movie has no dictionary or the key is not in it).
    void SetTextKey(const ZUN::CObjectId& key, CXR_ZFlashFile* movie);
    // Takes over the caller's reference and releases the font held before; a null font is
    // refused ("NULL font assignment not valid!") and the record keeps its font.
    bool SetFont(CXR_ZFont* font);
    // A font the movie's font manager already holds, without loading one; false ("The Font
    // requested does not exist or not already loaded") leaves the record as it was.
    bool SetFont(const ZUN::CObjectId& fontId, CXR_ZFlashFile* movie);
    void ReleaseFont();

    void SetColor(uint32_t argb) { m_uiColour = argb; }
    void SetXOffset(int16_t x) { m_iX = x; }
    void SetYOffset(int16_t y) { m_iY = y; }
    void SetHeight(uint16_t height) { m_uiHeight = height; }

    CXR_ZTextDictionary* GetDictionary() const { return m_pDictionary; }
    const ZUN::CObjectId& GetTextId() const { return m_oTextId; }
    const char16_t* GetText() const { return m_pText; }
    CXR_ZFont* GetFont() const { return m_pFont; }
    int16_t GetXOffset() const { return m_iX; }
    int16_t GetYOffset() const { return m_iY; }
    uint32_t GetColor() const { return m_uiColour; }
    uint16_t GetHeight() const { return m_uiHeight; }

private:
    CXR_ZTextDictionary* m_pDictionary = nullptr; // not owned
    ZUN::CObjectId m_oTextId;
    const char16_t* m_pText = nullptr; // inside the dictionary
    CXR_ZFont* m_pFont = nullptr;      // one reference
    int16_t m_iX = 0;
    int16_t m_iY = 0;
    uint32_t m_uiColour = kNoColour;
    uint16_t m_uiHeight = 0;
};
