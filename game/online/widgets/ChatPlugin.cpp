/*
 * Joins the chat log to the typing line. Session events reach OnNotify, which has the model take
 * the newest line and the page table select row 0. In the other direction, the confirm input or
 * the keyboard's Return ends in SendTyped, which hands the text to the session's chat helper. Both
 * routes work only while m_bInputActive is set, a flag that also decides whether the text input is
 * updated.
 */
#include "game/online/widgets/ChatPlugin.h"

#include <string>

#include "game/online/session/OnlineSession.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/OnlineSessionBase.h"
#include "libs/plixplayer/InputMng.h"
#include "libs/plixplayer/NameCompare.h"
#include "platform/engine/Keyboard.h"

namespace {

using Widgets::Utils::TextEdit;

// What the chat inputs accept: capitals, small letters, digits, the space and punctuation,
// the further letters.
std::u16string ChatInputCharacters()
{
    return TextEdit::CharacterSet(TextEdit::kUpper) + TextEdit::CharacterSet(TextEdit::kLower) +
           TextEdit::CharacterSet(TextEdit::kDigits) + TextEdit::CharacterSet(TextEdit::kPunctuation) +
           TextEdit::CharacterSet(TextEdit::kAccented);
}

} // namespace

ChatPlugin::ChatPlugin(uint32_t rows, const char* table, const char* rowPrefix, const char* input,
                       const char* inputText, ONLINE::OnlineSessionBase* session)
    : m_pSession(session), m_oModel(session), m_oInput(input, nullptr, inputText)
{
    // The text object is named in the rows only once Setup has succeeded.
    if (m_oTable.Setup(rows, 0, 1, 0, 0, 0, false, "", rowPrefix, table)) m_oTable.SetItemNameInRows(0, kRowText);
    m_oTable.SetObjectSet(&m_oModel);
    m_oPageTable.SetScrollBarName(kScroll);
    m_oPageTable.SetTable(&m_oTable);
    m_oPageTable.SetReversed(true);
    AddChild(&m_oPageTable);
    m_oInput.SetAllowedCharacters(ChatInputCharacters().c_str());
    m_oInput.SetMaxLength(uint8_t(kMaxInput));
    m_oInput.SetKeepCase(true);
    m_oInput.Clear();
    // The keyboard's Return while typing is the confirm input.
    m_oInput.GetKeyboard().AddObserver(this);
    // m_pFollowed is set only when the session accepted the observer, so it also records whether
    // there is a registration to undo.
    if (ONLINE::OnlineSessionBase* current = Session(); current && current->AddObserver(this)) m_pFollowed = current;
    // The flag is already false, so this opens no keyboard; it shows the mask and disables the
    // page table.
    SetInputActive(false);
}

ChatPlugin::~ChatPlugin()
{
    m_oInput.GetKeyboard().RemoveObserver(this);
    // Only the session still standing is told.
    if (m_pFollowed && m_pFollowed == static_cast<IObject*>(Session())) m_pFollowed->RemoveObserver(this);
}

ONLINE::OnlineSessionBase* ChatPlugin::Session() const
{
    // A session given at construction wins. Otherwise the manager is asked on each call, so the
    // answer can change or be null between calls.
    if (m_pSession) return m_pSession;
    ONLINE::CXR_OnlineManager* manager = ONLINE::CXR_OnlineManager::GetInstance();
    return manager ? manager->GetSession() : nullptr;
}

// The keyboard is opened only on the change from inactive to active, so a repeated call with true
// does not open it again. The old flag must therefore be tested before it is overwritten.
void ChatPlugin::SetInputActive(bool active)
{
    // The input takes the keys from this frame on, before the menus read their inputs.
    if (active && !m_bInputActive) m_oInput.GetKeyboard().Open();
    m_bInputActive = active;
    m_oMask.SetVisible(!active);
    m_oPageTable.SetEnabled(active);
}

void ChatPlugin::SetLayout(float width, const CXR_ZFont* font)
{
    // Width and font go in before the rebuild so that the lines are laid out with the new values.
    m_oModel.SetLayout(width, font);
    m_oModel.Rebuild();
    m_oPageTable.SetSelectedRow();
}

void ChatPlugin::OnFrameLabel(const char* label)
{
    if (!label || !PlixName::EqualNoCase(label, "FRM_NAV_EN")) return;
    m_oModel.LayOutFromTable(m_oTable);
    m_oPageTable.SetSelectedRow();
}

void ChatPlugin::Update(float dt)
{
    // Headless, the game window is always in front.
    if (m_bInputActive) m_oInput.Update(dt);
}

bool ChatPlugin::OnObjectEvent(CXR_ZPlacedObj* object)
{
    if (!object) return false;
    // The first taker ends the search: the input, then the mask, then the table, and the base
    // class last.
    if (m_oInput.Attach(object) || m_oInput.Offer(object)) return true;
    if (m_oMask.Attach(object)) return true;
    if (m_oTable.OnOffer(object)) return true;
    return CXR_ZPlugin::OnObjectEvent(object);
}

int32_t ChatPlugin::SendTyped()
{
    ONLINE::OnlineSessionBase* session = Session();
    auto* own = dynamic_cast<ONLINE::CXR_OnlineSession*>(session);
    // The cast gives null for a missing session and for one of another type, so both end here as
    // not sent, like an empty input.
    if (m_oInput.GetText().empty() || !own) return ONLINE::ChatHelper::kNotSent;
    uint64_t recipient = 0;
    const int32_t result = own->GetChatHelper().SendChat(m_oInput.GetText(), recipient);
    // With any other answer the typed text stays in the input, so a line that was not sent can be
    // corrected and tried again.
    if (result == ONLINE::ChatHelper::kToEveryone) {
        m_oInput.Clear();
        m_oInput.Refresh();
    }
    return result;
}

bool ChatPlugin::OnInputRelease(const SInputMessage& message)
{
    // True leaves the release to others. A confirm while active is consumed even when SendTyped
    // sent nothing, because its answer is not looked at.
    if (!m_bInputActive || message.code != CXR_ZInputMng::kButtonOk) return true;
    SendTyped();
    return false;
}

void ChatPlugin::OnNotify(IObject* source, int32_t event, uintptr_t argument)
{
    // Keyboard events end in this branch whether or not they send, so they are never taken for
    // session events.
    if (source == &m_oInput.GetKeyboard()) {
        if (m_bInputActive && event == CXR_PCKeyboard::kEventKey && argument == uintptr_t(ZUN::kVkReturn)) SendTyped();
        return;
    }
    if (!source || source != m_pFollowed) return;
    // The closed session is forgotten at once; the destructor then has nothing to unregister from.
    if (event == ONLINE::OnlineSessionBase::kEventSessionClosed) {
        m_pFollowed = nullptr;
        return;
    }
    if (event != ONLINE::OnlineSessionBase::kEventChatLine && event != ONLINE::OnlineSessionBase::kEventLogLine) return;
    // The model must hold the new line before row 0 is selected, or the table would show the log
    // without it.
    m_oModel.AddNewest();
    m_oPageTable.SetSelectedRow();
    m_oPageTable.SelectRow(0, true, true);
}
