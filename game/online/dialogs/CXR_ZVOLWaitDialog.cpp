#include "game/online/dialogs/CXR_ZVOLWaitDialog.h"

#include <string>

#include "game/online/dialogs/OLBaseViewHelper.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/InputMng.h"
#include "libs/plixplayer/TransitionMng.h"
#include "platform/engine/String.h"

namespace {

constexpr std::u16string_view kBackParam = u"IsBackEnabled";
constexpr std::u16string_view kInfoParam = u"InfoText";

} // namespace

CXR_ZVOLWaitDialog::CXR_ZVOLWaitDialog(CXR_ZFlashFile* movie, CXR_OLBaseViewHelper* helper)
    : Widgets::DialogView(movie), m_pHelper(helper), m_oBackButton("PCBTN_BACK"), m_oLargeTitle("TXT_TITLE_L"),
      m_oSmallTitle("TXT_TITLE_S"), m_oInfo("TXT_info"), m_oLargeFrame("MOV_dialogsave"),
      m_oSmallFrame("MOV_dialogsave_S")
{
    m_oLargeTitle.SetTextById(kTitleText, 0);
    m_oSmallTitle.SetTextById(kTitleText, 0);
    m_oInfo.SetTextById(kTitleText, 1);
    m_oBackButton.SetVisible(false);
    m_oBackButton.SetEnabled(false);
    // An "ABORTED" left by an earlier wait dialog is not taken for this one's.
    if (CXR_OLBaseViewHelper* h = Helper()) h->ResetWaitResponse();
    m_oBackButton.SetImageByName("icon_back");
    m_oBackButton.SetTextById("BACK", 0);
    m_oLargeFrame.SetVisible(false);
    m_oSmallFrame.SetVisible(true);
}

CXR_ZVOLWaitDialog::~CXR_ZVOLWaitDialog() = default;

CXR_OLBaseViewHelper* CXR_ZVOLWaitDialog::Helper() const
{
    if (m_pHelper) return m_pHelper;
    ONLINE::CXR_OnlineManager* manager = ONLINE::CXR_OnlineManager::GetInstance();
    return manager ? manager->GetViewHelper() : nullptr;
}

int32_t CXR_ZVOLWaitDialog::OnFrameLabel(const char* label) { return Widgets::DialogView::OnFrameLabel(label); }

void CXR_ZVOLWaitDialog::Update(float dt) { Widgets::DialogView::Update(dt); }

bool CXR_ZVOLWaitDialog::OnObjectEvent(CXR_ZPlacedObj* object)
{
    if (m_oBackButton.Attach(object) || m_oBackButton.Offer(object)) return true;
    for (Widgets::Label* label : {&m_oLargeTitle, &m_oSmallTitle, &m_oInfo})
        if (label->Attach(object) || label->Offer(object)) return true;
    for (Widgets::Widget* frame : {&m_oLargeFrame, &m_oSmallFrame})
        if (frame->Attach(object) || frame->Offer(object)) return true;
    return Widgets::DialogView::OnObjectEvent(object);
}

int32_t CXR_ZVOLWaitDialog::OnTransition(CXR_ZTransitionSlot& slot)
{
    const int32_t result = CXR_ZPluginView::OnTransition(slot);
    if (ZUN::EqualsNoCaseAscii(std::string_view(slot.name), "PCBTN_BACK") ||
        (m_oBackButton.IsBound() && slot.MatchesInterface(&m_oBackButton))) {
        if (m_bBackEnabled) Abort();
        return 0;
    }
    return result;
}

bool CXR_ZVOLWaitDialog::OnInputRelease(const SInputMessage& message)
{
    if (message.code == CXR_ZInputMng::kButtonCancel || message.code == CXR_ZInputMng::kButtonBack) {
        // Without a back button the player cannot leave: the operation's end closes it.
        if (m_bBackEnabled) Abort();
        return true;
    }
    return Widgets::DialogView::OnInputRelease(message);
}

void CXR_ZVOLWaitDialog::OnShow(const Widgets::DialogTextParams& params, int32_t option)
{
    Widgets::DialogView::OnShow(params, option);
    ApplyParams(params);
}

void CXR_ZVOLWaitDialog::ShowAgain(const Widgets::DialogTextParams& params) { ApplyParams(params); }

void CXR_ZVOLWaitDialog::ApplyParams(const Widgets::DialogTextParams& params)
{
    for (const Widgets::DialogTextParam& p : params) {
        const bool back = p.name == kBackParam;
        const bool info = p.name == kInfoParam;
        if (back) {
            m_bBackEnabled = true;
            m_oBackButton.SetVisible(true);
            m_oBackButton.SetEnabled(true);
        }
        if (info) {
            std::string id = ZUN::Utf16ToUtf8(p.value.substr(0, kMaxInfoTextLength));
            m_oInfo.SetTextById(id.c_str(), 0);
        }
        // A back button or a text of its own needs the large frame.
        if (back || info) {
            m_oLargeFrame.SetVisible(true);
            m_oSmallFrame.SetVisible(false);
        }
    }
}

void CXR_ZVOLWaitDialog::Abort()
{
    // A dialog the helper closed already (the operation ended) plays its exit still: the
    // back pressed then gives up nothing.
    if (m_bAborted || HasResponded()) return;
    m_bAborted = true;
    CXR_OLBaseViewHelper* helper = Helper();
    if (helper) helper->AbortWait();
    // The helper's holder has its answer now: the dialog going must not give it a second
    // time, or the pages would hear of one abort twice.
    DetachResponseListener();
    const ZUN::CObjectId aborted(CXR_OLBaseViewHelper::kAbortedResponse);
    const ZUN::GVariant zero = ZUN::GVariant::FromInt(0);
    Close(&aborted, &zero);
    if (helper) helper->ForgetPleaseWait();
}
