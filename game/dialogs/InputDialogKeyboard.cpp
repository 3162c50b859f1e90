/*
 * Runs the text entry dialog around one field, which holds the text and is registered with a
 * keyboard object. Construction gives the field its basic letters, digits and punctuation; OnShow
 * then applies the posted parameters and opens the keyboard. Update and object events reach the
 * field as well as the base dialog, and the base's confirm button follows the length limits
 * checked here.
 */
#include "game/dialogs/InputDialogKeyboard.h"

#include <cstdlib>

#include "libs/plixplayer/NameCompare.h"
#include "libs/plixplayer/TransitionMng.h"
#include "platform/engine/String.h"

namespace {

using Widgets::Utils::TextEdit;

// A decimal integer after blanks; 0 for anything else.
int64_t ReadInteger(const std::u16string& text)
{
    // Text after the number is ignored: "12ab" gives 12, while "ab" leaves end at the start and
    // gives 0.
    const std::string narrow = ZUN::Utf16ToUtf8(text);
    char* end = nullptr;
    const long long v = std::strtoll(narrow.c_str(), &end, 10);
    return end == narrow.c_str() ? 0 : int64_t(v);
}

std::u16string BaseCharacters()
{
    return TextEdit::CharacterSet(TextEdit::kUpper) + TextEdit::CharacterSet(TextEdit::kLower) +
           TextEdit::CharacterSet(TextEdit::kDigits) + TextEdit::CharacterSet(TextEdit::kPunctuation);
}

} // namespace

InputDialogKeyboard::InputDialogKeyboard(CXR_ZFlashFile* movie)
    : InputDialogBase(movie), m_oField("TXT_text_input", nullptr, "TXT_text_input"), m_oBack("PCBTN_back")
{
    m_oField.SetAllowedCharacters(BaseCharacters().c_str());
    m_oField.SetMaxLength(0);
    m_oBack.SetResponse("BACK");
    m_oConfirm.SetSelectable(false);
    m_oBack.SetSelectable(false);
    SetText(u"");
}

// The destructor body runs before the members are destroyed, so the field is taken off the
// observers while it still exists.
InputDialogKeyboard::~InputDialogKeyboard() { m_oField.GetKeyboard().RemoveObserver(&m_oField); }

void InputDialogKeyboard::Update(float dt)
{
    InputDialogBase::Update(dt);
    // Headless, the game window is always in front.
    m_oField.Update(dt);
}

bool InputDialogKeyboard::OnObjectEvent(CXR_ZPlacedObj* object)
{
    if (m_oField.Attach(object) || m_oField.Offer(object)) return true;
    if (m_oBack.Attach(object) || m_oBack.Offer(object)) return true;
    return InputDialogBase::OnObjectEvent(object);
}

int32_t InputDialogKeyboard::OnTransition(CXR_ZTransitionSlot& slot)
{
    const int32_t result = InputDialogBase::OnTransition(slot);
    if (PlixName::EqualNoCase(slot.name, "PCBTN_EXTRA1")) {
        ClearText();
        return 0;
    }
    return result;
}

// Replaces the whole text. Input is cut to 63 UTF-16 units, and the first character the field
// refuses ends the copy, so what follows it is dropped too.
void InputDialogKeyboard::SetText(const std::u16string& text)
{
    m_oField.Clear();
    for (char16_t c : text.substr(0, kMaxTextLength))
        if (!m_oField.AppendCharacter(c)) break;
    m_oField.Refresh();
}

void InputDialogKeyboard::ClearText()
{
    m_oField.Clear();
    m_oField.Refresh();
}

// Both limits are inclusive: with 3 and 8, lengths 3 to 8 pass. With 3 and 0, each length from 3
// on passes.
bool InputDialogKeyboard::CanConfirm() const
{
    const size_t length = m_oField.GetText().size();
    return length >= m_uiMinLength && (m_uiMaxLength == 0 || length <= m_uiMaxLength);
}

void InputDialogKeyboard::OnShow(const Widgets::DialogTextParams& params, int32_t option)
{
    InputDialogBase::OnShow(params, option);
    for (const Widgets::DialogTextParam& p : params) {
        // For this parameter, CaseSensitive and LangSpecific, being present is the switch; the
        // value is not read.
        if (p.name == u"IsTextMasked") {
            m_bMasked = true;
        } else if (p.name == u"MinLength") {
            m_uiMinLength = uint8_t(ReadInteger(p.value));
        } else if (p.name == u"InputText") {
            SetText(p.value);
        } else if (p.name == u"Title") {
            TextLib::TextEntry title;
            title.SetText(p.value);
            m_oTitle.SetVisible(true);
            m_oTitle.SetText(title);
        } else if (p.name == u"MaxLength") {
            // 100 is stored as 63 and -5 as 0, so the value fits the byte it is cast to.
            const int64_t n = ReadInteger(p.value);
            // Below 1 there is no maximum.
            m_uiMaxLength = n <= 0 ? 0 : uint8_t(n >= kMaxTextLength ? kMaxTextLength : n);
            m_oField.SetMaxLength(m_uiMaxLength);
        } else if (p.name == u"CaseSensitive") {
            m_bCaseSensitive = true;
            m_oField.SetKeepCase(true);
        } else if (p.name == u"LangSpecific") {
            m_oField.SetAllowedCharacters((BaseCharacters() + TextEdit::CharacterSet(TextEdit::kAccented)).c_str());
        }
    }
    // Set after the loop, so the place of IsTextMasked in the list does not matter.
    m_oField.SetMasked(m_bMasked, kMask);
    m_oField.Refresh();
    // The field takes the keys from the dialog's first frame on, before the menus read that
    // frame's inputs.
    m_oField.GetKeyboard().Open();
}
