/*
 * Drives a loading page from the manager's finished notice and the page data. OnShow finds the
 * widgets, ReceiveData then applies the settings to them, and Update does the timed work. The
 * finished notice is kept as a flag until Update either proceeds or shows the confirm button.
 * Information pages turn in two steps: StartTurn plays the current page's exit, and OnFrameLabel
 * starts the next page once the clip reports its end.
 */
#include "game/menu/views/LoadingBaseView.h"

#include <cstdio>
#include <cstring>

#include "game/menu/views/RegistryPathReader.h"
#include "libs/plixplayer/InputMng.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/db/GameConfig.h"
#include "platform/engine/Log.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/Button.h"
#include "libs/widget/Label.h"
#include "libs/genericlib/PerformanceClock.h"
#include "libs/genericlib/Random.h"

namespace {

const ZUN::LogContext s_loadingLog("/GAME/LOADING");

} // namespace

LoadingBaseView::~LoadingBaseView()
{
    // Both sources hold this page as an observer, so it leaves them before it is gone; otherwise
    // they could notify a destroyed page.
    SetLoadingManager(nullptr);
    if (m_pTips) m_pTips->RemoveObserver(this);
}

void LoadingBaseView::SetLoadingManager(IObject* manager)
{
    if (m_pManager) m_pManager->RemoveObserver(this);
    m_pManager = manager;
    if (m_pManager) m_pManager->AddObserver(this);
}

void LoadingBaseView::OnNotify(IObject* source, int32_t event, uintptr_t argument)
{
    // Noted here and acted on in Update, so that the widgets are not changed in the middle of the
    // manager's call.
    if (source == m_pManager && event == kLoadingFinished) m_bFinishedNotice = true;
    if (m_pTips && source == static_cast<IObject*>(m_pTips)) {
        // The text has scrolled through: it restarted going forward or left going back.
        const intptr_t direction = intptr_t(argument);
        if ((event == Widgets::Label::kEventRestarted && direction == 1) ||
            (event == Widgets::Label::kEventLeft && direction == -1))
            ShowRandomTip();
    }
}

void LoadingBaseView::SetUpTips()
{
    const DB::GameConfig* config = DB::GameConfig::GetCurrent();
    if (!m_pTips || !config) return;
    m_iTipCount = config->m_iTipsNumber;
    m_pTips->SetScrollingSpeed(config->m_fScrollingSpeed);
    m_pTips->SetTimeBeforeScrolling(config->m_fScrollingWait);
    m_pTips->SetForceScrolling(true);
    m_pTips->SetTextOffset(config->m_afScrollingOffset[0], config->m_afScrollingOffset[1]);
    m_pTips->ResetTextPosition();
    m_pTips->SetTextAlignment(0);
    ShowRandomTip();
    m_pTips->AddObserver(this);
}

void LoadingBaseView::ShowRandomTip()
{
    if (!m_pTips) return;
    uint32_t seed = uint32_t(PerformanceClock::NowMicroseconds());
    // With 5 tips a draw of 0.5 gives 2.5, cut to 2, which names LOADING_TIP_03.
    int32_t index = int32_t(RandomUnitFloat(&seed) * float(m_iTipCount));
    // One tip, or none configured: always the first.
    if (index >= m_iTipCount) index = m_iTipCount - 1;
    if (index < 0) index = 0;
    // Tips are numbered from 1, with two digits.
    std::snprintf(m_szTip, sizeof m_szTip, "LOADING_TIP_%02d", index + 1);
    m_pTips->SetTextById(m_szTip, 0);
}

void LoadingBaseView::OnShow()
{
    m_pConfirm = FindWidget("PCBTN_confirm");
    if (auto* confirm = dynamic_cast<Widgets::Button*>(m_pConfirm)) {
        confirm->SetTextById("PROCEED", 0);
        confirm->SetImageByName("icon_confirm");
    }
    if (m_pConfirm) m_pConfirm->SetVisible(false);
    m_pLoadClip = FindWidget("MOV_load");
    // OnShow can run again and find another label, so the old one is left before SetUpTips adds
    // this page to the new one.
    if (m_pTips) m_pTips->RemoveObserver(this);
    m_pTips = dynamic_cast<Widgets::Label*>(FindWidget("TXT_scrolling"));
    if (m_pTips) SetUpTips();
    m_pBackground = FindWidget("IMG_sfondo");
    View::OnShow();
}

void LoadingBaseView::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    FrontEnd::RegistryPathReader read(context);
    // The controller publishes the member as the loading record.
    if (const void* data = read.ResolveRegistryPathText("Controller/LoadingData"))
        ApplyLoadingData(*static_cast<const DataView::Loading*>(data));
    View::ReceiveData(context);
}

void LoadingBaseView::ApplyLoadingData(const DataView::Loading& data)
{
    m_bAutoProceed = data.AutoProceed;
    if (m_pTips) m_pTips->SetVisible(data.ShowTips);
    if (data.RandomBackground) ShowRandomBackground();
    m_iPageCount = data.m_iInfoPageCount > 0 ? data.m_iInfoPageCount : 0;
    // A page count of zero or less turns browsing off, whatever the data says, which also hides
    // both arrows below.
    m_bBrowsable = data.m_bBrowsable != 0 && m_iPageCount > 0;
    m_pLeft = FindWidget("MOV_left");
    m_pRight = FindWidget("MOV_right");
    if (m_bBrowsable) {
        m_pTable = FindWidget("MOV_table");
        m_fPageTime = 0.0f;
    }
    if (m_pLeft) m_pLeft->SetVisible(m_bBrowsable);
    if (m_pRight) m_pRight->SetVisible(m_bBrowsable);
}

void LoadingBaseView::ShowRandomBackground()
{
    auto* background = dynamic_cast<Widgets::Bitmap*>(m_pBackground);
    const DB::GameConfig* config = DB::GameConfig::GetCurrent();
    if (!background || !config || config->m_iLoadingBackgroundCount <= 0) return;
    if (!background->ShowRandomTexture(config->m_szLoadingBackgroundName.c_str(), config->m_iLoadingBackgroundCount,
                                       true, GetMovie()))
        s_loadingLog.Log(1, "the loading background's name pattern \"%s\" makes no picture name",
                         config->m_szLoadingBackgroundName.c_str());
}

bool LoadingBaseView::OnInputPress(const SInputMessage& message)
{
    if (m_bBrowsable && !m_bTurning) {
        if (message.code == kPreviousButton && m_pLeft && m_pLeft->IsVisible()) {
            PreviousPage();
            return false;
        }
        if (message.code == kNextButton && m_pRight && m_pRight->IsVisible()) {
            NextPage();
            return false;
        }
    }
    return View::OnInputPress(message);
}

// The format takes one integer. The label is built in a member and stays readable through
// GetTableLabel after the call, even when there is no table clip.
void LoadingBaseView::SendTable(const char* format, int32_t page)
{
    std::snprintf(m_szTableLabel, sizeof m_szTableLabel, format, page);
    if (m_pTable) m_pTable->PlayLabel(m_szTableLabel);
}

// The current page stays the old one until the exit has played. With 3 pages, going on from the
// last, number 2, sends FRM_exit_02 and, at the end label, FRM_play_00: pages count from 0, unlike
// the tips.
void LoadingBaseView::StartTurn(int32_t next)
{
    m_bTurning = true;
    SendTable("FRM_exit_%02d", m_iCurrentPage);
    m_iNextPage = next;
}

void LoadingBaseView::PreviousPage()
{
    if (m_iPageCount <= 0) return;
    // Wraps round: with 3 pages, going back from page 0 leads to page 2.
    StartTurn(m_iCurrentPage - 1 < 0 ? m_iPageCount - 1 : m_iCurrentPage - 1);
}

void LoadingBaseView::NextPage()
{
    if (m_iPageCount <= 0) return;
    StartTurn(m_iCurrentPage + 1 >= m_iPageCount ? 0 : m_iCurrentPage + 1);
}

int32_t LoadingBaseView::OnFrameLabel(const char* label)
{
    // Eight characters are compared, the length of the prefix; the number after it is not read, so
    // the end of any page completes the turn.
    if (m_bTurning && label && std::strncmp(label, "FRM_end_", 8) == 0) {
        SendTable("FRM_play_%02d", m_iNextPage);
        m_iCurrentPage = m_iNextPage;
        m_bTurning = false;
        m_fPageTime = 0.0f;
    }
    return View::OnFrameLabel(label);
}

int32_t LoadingBaseView::OnTransition(CXR_ZTransitionSlot& slot)
{
    if (!m_bAutoProceed && std::strcmp(slot.name, "PCBTN_confirm") == 0) Proceed();
    return View::OnTransition(slot);
}

void LoadingBaseView::Update(float dt)
{
    View::Update(dt);
    // Cleared first, so that one notice is acted on once. When the page goes on by itself the
    // manager hears kProceed before kLoadingShown.
    if (m_bFinishedNotice) {
        m_bFinishedNotice = false;
        if (m_bAutoProceed) {
            Proceed();
        } else {
            if (m_pConfirm) m_pConfirm->SetVisible(true);
            if (m_pLoadClip) m_pLoadClip->SetVisible(false);
        }
        if (m_pManager) m_pManager->Notify(kLoadingShown, 0);
    }
    m_fPageTime += dt;
    // The time also runs during a turn, but OnFrameLabel sets it back at the end, so the new page
    // starts from zero.
    if (m_bBrowsable && !m_bTurning && m_fPageTime >= kPageSeconds) NextPage();
}

void LoadingBaseView::Proceed()
{
    if (m_pManager) m_pManager->Notify(kProceed, 0);
}
