// Text fields: accepted characters, limits, the shown text and the cursor after it.
#include "libs/widget/TextEdit.h"

#include <algorithm>

#include "libs/plixplayer/EditText.h"
#include "libs/plixplayer/GfxText.h"
#include "libs/plixplayer/PlacedObj.h"

namespace Widgets::Utils {

namespace {
// The closing zero ends the string built from this array, so it is not an accepted character
// itself.
constexpr char16_t kPunctuationSet[] = {0x20, 0x2C, 0x2E, 0x2D, 0x3B, 0x3A, 0x5F, 0xB0, 0xA7, 0x40, 0x23, 0x27,
                                     0x3F, 0x5E, 0x2B, 0x2A, 0x28, 0x29, 0x5B, 0x5D, 0x7B, 0x7D, 0x3C, 0x3E,
                                     0x5C, 0x7C, 0x21, 0x22, 0xA3, 0x24, 0x25, 0x26, 0x2F, 0x3D, 0x7E, 0};
constexpr const char16_t* kAccentedSet = u"àÀèÈéÉìÌñÑòÒùÙöäüßÖÄÜçÇ";
// Frames from a text change until the cursor is placed: the label lays its text out first.
constexpr int32_t kCursorDelay = 2;
// Room between the text's end and the cursor.
constexpr float kCursorGap = 3.0f;

char16_t ToUpper(char16_t c)
{
    // Upper and lower case lie 32 apart in both ranges: 0xE9 (é) becomes 0xC9 (É).
    if (c >= u'a' && c <= u'z') return char16_t(c - 32);
    // Latin-1 lower-case letters (not the division sign, ß or ÿ).
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return char16_t(c - 32);
    return c;
}
} // namespace

std::u16string TextEdit::CharacterSet(int32_t type)
{
    switch (type) {
    case kUpper: return u"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    case kLower: return u"abcdefghijklmnopqrstuvwxyz";
    case kLetters: return CharacterSet(kLower) + CharacterSet(kUpper);
    case kDigits: return u"0123456789";
    case kPunctuation: return kPunctuationSet;
    case kAccented: return kAccentedSet;
    case kAll: return CharacterSet(kLetters) + CharacterSet(kDigits) + CharacterSet(kPunctuation) + CharacterSet(kAccented);
    // An unknown type gives an empty set, and a field using it accepts no character.
    default: return std::u16string();
    }
}

TextEdit::TextEdit(const char* name, const char16_t* allowed, const char* labelName) : Widget(name), m_oLabel(labelName)
{
    m_sText.assign(16, u'_');
    Refresh();
    Clear();
    SetAllowedCharacters(allowed);
    m_oKeyboard.AddObserver(this);
}

TextEdit::~TextEdit()
{
    m_oKeyboard.RemoveObserver(this);
    ReleaseObject();
}

bool TextEdit::Attach(CXR_ZPlacedObj* object)
{
    if (m_oLabel.Attach(object) || m_oLabel.Offer(object)) return true;
    return m_oCursor.Attach(object) || m_oCursor.Offer(object);
}

void TextEdit::SetAllowedCharacters(const char16_t* allowed) { m_sAllowed = allowed ? allowed : CharacterSet(kAll); }

void TextEdit::SetCharacterSet(int32_t type) { m_sAllowed = CharacterSet(type); }

bool TextEdit::AppendCharacter(char16_t c)
{
    // Capacity is tested apart from the maximum, so a maximum of 0 still stops at 62 characters.
    // With the default of 32, the 33rd character is refused.
    if (m_sText.size() > kTextCapacity - 1) return false;
    if (m_uiMaxLength != 0 && m_sText.size() >= m_uiMaxLength) return false;
    m_sText.push_back(c);
    Refresh();
    return true;
}

void TextEdit::DeleteLast()
{
    if (!m_sText.empty()) m_sText.pop_back();
    Refresh();
}

void TextEdit::Clear()
{
    m_sText.clear();
    Refresh();
}

void TextEdit::OnKey(IObject* sender, int32_t event, uintptr_t)
{
    if (sender != &m_oKeyboard || event != CXR_PCKeyboard::kEventKey) return;
    bool valid = false;
    char16_t c = char16_t(m_oKeyboard.GetCharacter(&valid));
    // Case is changed before the set is searched. Unless case is kept, a typed "a" is looked up as
    // "A", so a set of lower-case letters alone accepts no letter.
    if (!m_bKeepCase) c = ToUpper(c);
    // Handled before the accepted set, so deleting works whatever the set holds.
    if (c == kBackspace) {
        DeleteLast();
        return;
    }
    if (m_sAllowed.find(c) != std::u16string::npos) AppendCharacter(c);
}

std::u16string TextEdit::GetShownText() const
{
    // The mask keeps the length, so overflow and cursor position follow the width of the masked
    // text rather than the real one.
    return m_bMasked ? std::u16string(m_sText.size(), m_cMask) : m_sText;
}

void TextEdit::Refresh()
{
    const std::u16string shown = GetShownText();
    m_fOverflow = 0.0f;
    if (!shown.empty()) {
        m_oDisplay.SetText(shown);
        m_oLabel.SetText(m_oDisplay);
        CXR_ZPlacedObj* object = m_oLabel.GetObject();
        auto* field = object ? dynamic_cast<CXR_ZEditText*>(object->GetCharacter()) : nullptr;
        // Overflow is measured for alignment 0 only; the other alignments keep an offset of 0.
        if (field && m_iAlignment == 0) {
            CXR_ZRect bounds;
            uint32_t count = 0;
            float scale = 1.0f;
            CXR_ZRect line = field->m_oBounds;
            line.right = 1e9f; // one line at scale 1: only the width is wanted
            CXR_ZGfxText::LayoutText(shown.c_str(), line, field->GetFont(), 1, 0, &bounds, nullptr, &count, 1.0f, &scale,
                                     nullptr, field->GetTextSize());
            // Box width minus text width: a 100 wide box with a 130 wide text gives -30, and the
            // label moves 30 to the left. A text that fits leaves the offset at 0.
            const float overflow = (field->m_oBounds.right - field->m_oBounds.left) - (bounds.right - bounds.left);
            if (overflow < 0.0f) m_fOverflow = overflow;
        }
    } else {
        m_oLabel.SetTextById("EMPTY_STRING", 0);
    }
    m_oLabel.SetTextOffset(m_fOverflow, 0.0f);
    m_oCursor.SetVisible(false);
    m_iCursorCountdown = kCursorDelay;
}

void TextEdit::Update(float dt)
{
    if (m_bKeyboardActive) m_oKeyboard.Poll(dt);
    // Refresh sets the countdown to 2, so the next two updates only count down and the third
    // places the cursor, leaving -1, which means idle. A key polled in this same update uses up
    // the first of them at once.
    if (m_iCursorCountdown >= 0) {
        if (m_iCursorCountdown == 0) PlaceCursor();
        --m_iCursorCountdown;
    }
}

void TextEdit::PlaceCursor()
{
    CXR_ZPlacedObj* label = m_oLabel.GetObject();
    CXR_ZPlacedObj* cursor = m_oCursor.GetObject();
    auto* field = label ? dynamic_cast<CXR_ZEditText*>(label->GetCharacter()) : nullptr;
    // Measured once, when label and cursor are both bound, and kept from then on. The cursor's own
    // left edge is subtracted because SetPosition later moves it relative to that place.
    if (!m_bMetricsValid && field && cursor) {
        CXR_ZRect labelBounds, cursorBounds;
        m_oLabel.Widget::GetBounds(&labelBounds);
        m_oCursor.GetBounds(&cursorBounds);
        m_fBoxWidth = field->m_oBounds.right - field->m_oBounds.left;
        m_fBoxLeft = labelBounds.left - m_fBoxWidth * 0.5f - cursorBounds.left;
        m_bMetricsValid = true;
    }
    // Without both parts there is nothing to measure, so the cursor only marks an empty field.
    if (!field || !cursor) {
        m_oCursor.SetVisible(m_sText.empty());
        return;
    }
    CXR_ZRect text;
    m_oLabel.GetBounds(&text);
    const float w = text.right - text.left;
    float base = m_fBoxLeft, extent = 0.0f;
    // Alignment 1 starts from the middle of the box and adds half the text, 2 uses the right edge,
    // and anything else starts at the left edge and adds the whole text. With box left 10, box
    // width 200 and text width 60, x is 110 + 30 + 3 = 143 when centred, 210 at the right and 10 +
    // 60 + 3 = 73 at the left.
    if (m_iAlignment == 1) {
        base += m_fBoxWidth * 0.5f;
        extent = w * 0.5f;
    } else if (m_iAlignment == 2) {
        base += m_fBoxWidth;
    } else {
        extent = w;
    }
    // The overflow is negative, so the cursor moves left together with the shifted label.
    const float x = base + std::max(extent, 0.0f) + (extent > 0.0f && m_iAlignment != 2 ? kCursorGap : 0.0f) + m_fOverflow;
    const float y = 0.0f;
    m_oCursor.SetPosition(&x, &y);
    m_oCursor.SetVisible(true);
}

} // namespace Widgets::Utils
