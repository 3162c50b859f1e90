// An edit text character: the text field through which the program shows its texts. It
// holds the field's layout settings, font, default text and colour table; each placed
// instance draws through a text renderer chosen by its text kind, and colour markers in
// the text pick colours of the player's colour dictionary.
#pragma once
#include <cstdint>
#include <vector>

#include "libs/genericlib/ObjectId.h"
#include "libs/plixplayer/Character.h"
#include "libs/plixplayer/Rect.h"
#include "libs/text/TextEntry.h"

class ColorsDictionary;
class CXR_ZDrawnTextLog;
struct CXR_ZColorTransform;
class CXR_ZFont;
class CXR_ZGfxText;
class CXR_ZGfxStaticText;
class TextDictionarySet;

class CXR_ZEditText : public CXR_ZCharacter {
public:
    // The tag's alignment values.
    enum Align : uint8_t { kLeft = 0, kRight = 1, kCentre = 2 };
    static constexpr uint32_t kMaxColours = 128;
    // A marker name longer than this reads "Default".
    static constexpr uint32_t kMaxMarkerName = 15;
    // Text kinds of placed instances.
    enum : uint8_t { kSemistatic = 0, kDynamic = 1, kSharedStatic = 2, kSharedStatic2 = 3 };

    CXR_ZEditText(uint16_t id, CXR_ZCharacterMng* manager);
    ~CXR_ZEditText() override;
    bool HasFrameStep() const override { return false; }
    bool Draws() const override { return true; }
    bool NeedsDrawPreparation() const override { return true; }
    void GetBounds(const CXR_ZPlacedObj* placed, CXR_ZRect* out, bool withOverride) const override
    {
        GetBoundsRule(placed, m_oBounds, out, withOverride);
    }
    // The field's outline: the edges of its bounds; the middle point is ((width + left) / 2,
    // (height + top) / 2), the centre for a field whose bounds start at (0, 0).
    bool IntersectRay(const ZUN::GMatrix& matrix, const ZUN::GVector2& origin, const ZUN::GVector2& direction,
                      ZUN::GVector2* nearest) const override
    {
        return IntersectRectEdges(m_oBounds, matrix, origin, direction, nearest);
    }
    bool GetMiddlePoint(const ZUN::GMatrix& matrix, ZUN::GVector2* out) const override
    {
        if (!out) return false;
        *out = TransformPoint(matrix, {(m_oBounds.Width() + m_oBounds.left) / 2.0f, (m_oBounds.Height() + m_oBounds.top) / 2.0f});
        return true;
    }
    bool ContainsPoint(const ZUN::GMatrix& matrix, const ZUN::GVector2& point) const override
    {
        return RectContains(m_oBounds, matrix, point);
    }
    void PrepareDraw(CXR_ZPlacedObj* placed) override;
    void Draw(CXR_ZPlacedObj* placed) override;

    // The font of that name from the movie's font manager replaces the one held.
    void SetFont(const char* name);
    // Takes over the caller's reference (null is refused: "NULL font assignment not valid!").
    void SetFont(CXR_ZFont* font);
    CXR_ZFont* GetFont() const { return m_pFont; }
    // The height the page gives the text: its lines are drawn that tall (0: the font's own).
    void SetFontHeight(uint16_t height);
    uint16_t GetFontHeight() const { return m_uiFontHeight; }
    // What the font's glyphs are multiplied by to draw at the field's height: the height over
    // the font's line height (its space's); 1 without a height, a font or a space.
    float GetTextSize() const;

    // Colours: entry 0 is the text colour, entries 1 ... those of the colour markers.
    // An index past the table appends; an index of kMaxColours or more is ignored.
    void SetColor(uint32_t argb, uint32_t index);
    const uint32_t* GetColor(uint32_t index) const { return index < m_aColours.size() ? &m_aColours[index] : nullptr; }
    uint32_t GetColorCount() const { return uint32_t(m_aColours.size()); }
    // Reads the text's colour markers (0xF7 name 0xF7) into entries 1 ...
    void ParseColorMarkup(const char16_t* text, const ColorsDictionary* colours);

    void SetTextScale(float x, float y)
    {
        m_fTextScaleX = x;
        m_fTextScaleY = y;
    }
    float GetTextScaleX() const { return m_fTextScaleX; }
    float GetTextScaleY() const { return m_fTextScaleY; }
    void SetScaleToFit(bool on) { m_bScaleToFit = on; }
    bool IsScaleToFit() const { return m_bScaleToFit; }
    void GetTextBounds(CXR_ZRect* out, const CXR_ZPlacedObj* placed);
    void SetDefaultText(const ZUN::CObjectId& id) { m_oDefaultText.SetId(id, 0); }
    TextLib::TextEntry& GetDefaultText() { return m_oDefaultText; }
    // Where texts are looked up (the player's set once the field is in a movie).
    void SetTextDictionarySet(TextDictionarySet* set) { m_pTexts = set; }
    // Where marker names are looked up (the player's dictionary once the field is in a movie).
    void SetColorsDictionary(const ColorsDictionary* colours) { m_pColours = colours; }

    // The horizontal code the renderers take: 0 left, 1 centred, 2 right.
    int32_t GetAlignmentCode() const { return m_eAlign == kCentre ? 1 : m_eAlign == kRight ? 2 : 0; }
    // A placed object's vertical alignment as a renderer's code: top 3, bottom 4, else 1.
    static int32_t VerticalCode(uint8_t alignment) { return alignment == 1 ? 3 : alignment == 2 ? 4 : 1; }

    // The instance's renderer, made on first need from its text.
    CXR_ZGfxText* GetTextRenderer(CXR_ZPlacedObj* placed);
    // The shared static renderer of that text, made when there is none.
    CXR_ZGfxText* RequestText(const char16_t* text, int32_t verticalCode);
    void ReleaseTextRenderer(uint8_t kind, CXR_ZGfxText* renderer);
    void CacheDynamicText(const char16_t* text);
    size_t GetSharedRendererCount() const { return m_aShared.size(); }

    CXR_ZRect m_oBounds;
    bool m_bWordWrap = false, m_bMultiline = false, m_bPassword = false, m_bReadOnly = false;
    bool m_bAutoSize = false, m_bNoSelect = false, m_bBorder = false, m_bUseOutlines = false;
    CXR_ZFont* m_pFont = nullptr; // one reference
    uint16_t m_uiFontHeight = 0;
    bool m_bHasColour = false;
    uint32_t m_uiColour = 0xFFFFFFFFu;
    bool m_bHasLayout = false;
    Align m_eAlign = kLeft;
    uint16_t m_uiLeftMargin = 0, m_uiRightMargin = 0, m_uiIndent = 0, m_uiLeading = 0;
    bool m_bHasText = false;
    ZUN::CObjectId m_oText;

private:
    const TextLib::TextEntry& SourceOf(const CXR_ZPlacedObj* placed) const;
    const char16_t* TextOf(const TextLib::TextEntry& entry) const;
    const ColorsDictionary* Colours() const;
    CXR_ZGfxStaticText* FindShared(const char16_t* text) const;
    // The text the placed object's renderer takes, for the player's log of drawn texts.
    void NoteShownText(const CXR_ZPlacedObj* placed, const char16_t* text) const;
    // What the field drew this frame, for the player's log of drawn texts.
    void RecordDrawnText(const CXR_ZPlacedObj* placed, const CXR_ZGfxText& renderer, const CXR_ZColorTransform& colour,
                         CXR_ZDrawnTextLog& log) const;

    TextLib::TextEntry m_oDefaultText;
    TextDictionarySet* m_pTexts = nullptr;
    const ColorsDictionary* m_pColours = nullptr;
    float m_fTextScaleX = 1.0f, m_fTextScaleY = 1.0f;
    bool m_bScaleToFit = false;
    std::vector<uint32_t> m_aColours;
    std::vector<CXR_ZGfxStaticText*> m_aShared; // owned
    bool m_bGlyphUser = false;
};
