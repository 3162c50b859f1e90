/*
 * Feeds the dialog's events to m_oChat, which holds the rows and the typed text, while this class
 * decides when to close and which chat mode the overlay is in. Placed objects go to the chat
 * before the base view, and frame labels reach it through FRM_NAV_EN. Button releases are handled
 * here, with those other than back and confirm left to the base.
 */
#include "game/online/dialogs/OL_ChatDialog.h"

#include "game/online/race/OLOverprint.h"
#include "game/online/race/OLOverprintHolder.h"
#include "libs/onlinelib/ChatHelper.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/plixplayer/InputMng.h"
#include "libs/plixplayer/NameCompare.h"

namespace {

constexpr int32_t kChatDialogMode = 2;
constexpr int32_t kChatDialogSmallMode = 1;

} // namespace

OL_ChatDialog::OL_ChatDialog(CXR_ZFlashFile* movie)
    : Widgets::DialogViewBase(movie), m_oChat(kRows, "MOV_table_chat", "MOV_row", "MOV_TXT_input", "TXT_text_input")
{
    m_oChat.SetInputActive(true);
}

OL_ChatDialog::~OL_ChatDialog() = default;

// An overlay given through SetOverlay wins. Otherwise it is looked up afresh on each call, and a
// missing manager or holder gives null, so callers test the result.
OLOverprint* OL_ChatDialog::Overlay() const
{
    if (m_pOverlay) return m_pOverlay;
    ONLINE::CXR_OnlineManager* manager = ONLINE::CXR_OnlineManager::GetInstance();
    OLOverprintHolder* holder = manager ? manager->GetOverprintHolder() : nullptr;
    return holder ? holder->GetView() : nullptr;
}

int32_t OL_ChatDialog::OnFrameLabel(const char* label)
{
    const int32_t result = Widgets::DialogViewBase::OnFrameLabel(label);
    if (label && PlixName::EqualNoCase(label, "FRM_NAV_EN")) {
        const ONLINE::CXR_OnlineManager* manager = ONLINE::CXR_OnlineManager::GetInstance();
        // The mode changes only while a session exists, but the chat gets the label either way.
        if (manager && manager->GetSession())
            if (OLOverprint* overlay = Overlay()) overlay->SetChatMode(kChatDialogMode);
        m_oChat.OnFrameLabel(label);
    }
    return result;
}

void OL_ChatDialog::Update(float dt)
{
    m_oChat.Update(dt);
    Widgets::DialogViewBase::Update(dt);
}

bool OL_ChatDialog::OnObjectEvent(CXR_ZPlacedObj* object)
{
    if (m_oChat.OnObjectEvent(object)) return true;
    return Widgets::DialogViewBase::OnObjectEvent(object);
}

bool OL_ChatDialog::OnInputRelease(const SInputMessage& message)
{
    if (message.code == CXR_ZInputMng::kButtonBack) {
        const ZUN::CObjectId back("BACK");
        const ZUN::GVariant none;
        Close(&back, &none);
        if (OLOverprint* overlay = Overlay()) overlay->SetChatMode(kChatDialogSmallMode);
        return false;
    }
    if (message.code == CXR_ZInputMng::kButtonOk) {
        // Empty text is tested first, so SendTyped is not called for it. Both an empty input and
        // kNotSent leave the dialog open.
        if (!m_oChat.GetInput().GetText().empty() && m_oChat.SendTyped() != ONLINE::ChatHelper::kNotSent) {
            const ZUN::CObjectId sent("SENT");
            const ZUN::GVariant none;
            Close(&sent, &none);
        }
        return false;
    }
    return Widgets::DialogViewBase::OnInputRelease(message);
}
