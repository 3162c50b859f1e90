// The one-line text field of the menus (player names, search and chat fields): typed keys
// within a set of accepted characters and a length limit, shown by a label (masked for
// passwords, "EMPTY_STRING" when empty) with a cursor placed after the text.
#pragma once
#include <cstdint>
#include <string>

#include "libs/genericlib/IObject.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/Label.h"
#include "libs/widget/PCKeyboard.h"

namespace Widgets::Utils {

class TextEdit : public Widget, public IObject {
public:
    // The text never holds more, whatever the maximum.
    static constexpr size_t kTextCapacity = 62;
    static constexpr uint8_t kDefaultMaxLength = 32;
    // Character sets: upper, lower, both, digits, punctuation, accented, all of them.
    enum : int32_t { kUpper = 0, kLower = 1, kLetters = 2, kDigits = 3, kPunctuation = 4, kAccented = 5, kAll = 6 };
    static constexpr char16_t kBackspace = 8;

    // `allowed` null: every character of the full set.
    TextEdit(const char* name, const char16_t* allowed, const char* labelName);
    ~TextEdit() override;

    // Found as a plain widget (its type descriptor is the widget's).
    // Called by the view that owns the field: polls the keyboard and places the cursor.
    void Update(float dt) override;
    // The field binds nothing itself: its label, then its cursor.
    bool Attach(CXR_ZPlacedObj* object) override;
    bool Offer(CXR_ZPlacedObj* object) override { return Attach(object); }
    // Keyboard notifications.
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override { OnKey(source, event, argument); }
    void OnKey(IObject* sender, int32_t event, uintptr_t virtualKey);

    void SetAllowedCharacters(const char16_t* allowed);
    void SetCharacterSet(int32_t type);
    // False when the text is full (62 characters, or the maximum when one is set).
    bool AppendCharacter(char16_t c);
    void DeleteLast();
    void Clear();
    void Refresh();
    void PlaceCursor();

    void SetMaxLength(uint8_t n) { m_uiMaxLength = n; }
    void SetKeepCase(bool on) { m_bKeepCase = on; }
    void SetMasked(bool on, char16_t mask = u'*')
    {
        m_bMasked = on;
        m_cMask = mask;
    }
    void SetKeyboardActive(bool on) { m_bKeyboardActive = on; }
    void SetAlignment(int32_t alignment) { m_iAlignment = alignment; }

    const std::u16string& GetText() const { return m_sText; }
    // What the label shows.
    std::u16string GetShownText() const;
    const std::u16string& GetAllowedCharacters() const { return m_sAllowed; }
    CXR_PCKeyboard& GetKeyboard() { return m_oKeyboard; }
    Label& GetLabel() { return m_oLabel; }
    Widget& GetCursor() { return m_oCursor; }
    int32_t GetCursorCountdown() const { return m_iCursorCountdown; }

    // The characters of a set.
    static std::u16string CharacterSet(int32_t type);

private:

    CXR_PCKeyboard m_oKeyboard;
    TextLib::TextEntry m_oDisplay;
    Label m_oLabel;
    std::u16string m_sAllowed;
    std::u16string m_sText;
    uint8_t m_uiMaxLength = kDefaultMaxLength;
    bool m_bKeepCase = false;
    bool m_bMasked = false;
    char16_t m_cMask = u'*';
    bool m_bKeyboardActive = true;
    int32_t m_iAlignment = 1;
    Widget m_oCursor{"MOV_blinkBar"};
    int32_t m_iCursorCountdown = -1;
    float m_fBoxWidth = 0.0f;
    float m_fBoxLeft = 0.0f;
    bool m_bMetricsValid = false;
    // Negative when the text is wider than its box (left alignment): the label is shifted by
    // it so that the end of the text stays in the box.
    float m_fOverflow = 0.0f;
};

} // namespace Widgets::Utils
