/*
 * Runs a yes/no question between two online players and mirrors both choices on two panels. The
 * session's task holds the shared state: local focus and confirmed buttons are written to it, and
 * the opponent's focus, his confirmation and the result are read back from it when the session
 * calls OnNotify. ShowResult switches the display and starts a timer, and the Update that finds
 * this timer run out closes the dialog with the answer. The constructor also shows what the task
 * already holds, because notices sent before it registered as an observer did not reach it.
 */
#include "game/online/dialogs/OLRematchDialog.h"

#include <string>

#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/OnlineSessionBase.h"
#include "libs/onlinelib/RematchTask.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/text/TextEntry.h"

OLRematchDialog::Panel::Panel(const char* name) : root(name)
{
    win.SetVisible(false);
    fail.SetVisible(false);
    markerYes.SetVisible(false);
    markerNo.SetVisible(false);
}

// Returns true when the object belongs to this panel, false to let the caller try the next taker.
// The root has to be bound before its parts: until then no ancestor can match and each part is
// refused.
bool OLRematchDialog::Panel::Offer(CXR_ZPlacedObj* object)
{
    if (root.Attach(object)) return true;
    // Both panels name their parts alike: a part is this panel's only inside its root.
    const CXR_ZPlacedObj* panel = root.GetObject();
    bool inside = false;
    // The walk starts at the parent, so a part may lie at any depth below the root. A null object
    // or an unbound root ends it at once.
    for (const CXR_ZPlacedObj* up = object ? object->GetParent() : nullptr; panel && up && !inside; up = up->GetParent())
        inside = up == panel;
    if (!inside) return false;
    // Both markers carry the same clip name, so the order of this list decides which of them is
    // offered an object first.
    Widgets::Widget* parts[] = {&title, &main,      &yes,      &no,        &win,
                                &fail,  &choiceYes, &choiceNo, &markerYes, &markerNo};
    for (Widgets::Widget* part : parts)
        if (part->Attach(object)) return true;
    return false;
}

OLRematchDialog::Record OLRematchDialog::s_record;

OLRematchDialog::OLRematchDialog(CXR_ZFlashFile* movie, ONLINE::OnlineSessionBase* session)
    : Widgets::DialogView(movie), m_pSession(session)
{
    // Carries the count on and puts the other fields back to their defaults: with `opened` at 2,
    // the new record has 3, no confirmed choice and no result.
    s_record = Record{s_record.opened + 1};
    if (!m_pSession)
        if (ONLINE::CXR_OnlineManager* manager = ONLINE::CXR_OnlineManager::GetInstance())
            m_pSession = manager->GetSession();
    m_own.title.SetTextById("REMATCH_YOU", 0);
    m_own.main.SetTextById("REMATCH_DESCRIPTION", 0);
    m_opponent.title.SetTextById("REMATCH_OPPONENT", 0);
    m_opponent.main.SetTextById("REMATCH_DESCRIPTION_OPPONENT", 0);
    m_own.yes.RequestFocus();
    // The opponent's panel only shows his choice, by its choice clips ("Yes", "No") and his
    // marker on one: its buttons are neither shown nor focused. The own panel answers by its
    // buttons, so its choice clips stay hidden (they would repeat the buttons' labels).
    for (Widgets::Button* button : {&m_opponent.yes, &m_opponent.no}) {
        button->SetVisible(false);
        button->SetSelectable(false);
    }
    m_own.choiceYes.SetVisible(false);
    m_own.choiceNo.SetVisible(false);
    // A refused registration drops the session, so Task() gives null from here on and the
    // destructor does not remove an observer that was not added.
    if (m_pSession && !m_pSession->AddObserver(this)) m_pSession = nullptr;
    // Yes stays marked until the task reports a tentative answer of kYes or kNo.
    m_opponent.markerYes.SetVisible(true);
    ShowSeconds(kInitialSeconds);
    if (ONLINE::RematchTask* task = Task()) {
        ShowOpponentFocus();
        ShowOpponentConfirmation();
        // Decided before the question came up (the host's deadline passed while this page
        // still counted down): the result shows, and the answer follows as after a notice.
        if (task->GetResultMessage().m_iValue != ONLINE::RematchTask::kNoAnswer) ShowResult();
    }
}

OLRematchDialog::~OLRematchDialog()
{
    if (m_pSession) m_pSession->RemoveObserver(this);
}

// Looked up on each call instead of being kept, so callers must expect null: without a session, or
// when the task found is not a RematchTask.
ONLINE::RematchTask* OLRematchDialog::Task() const
{
    return m_pSession ? dynamic_cast<ONLINE::RematchTask*>(m_pSession->FindTask(ONLINE::RematchTask::kKey)) : nullptr;
}

void OLRematchDialog::ShowSeconds(int32_t seconds)
{
    // The field starts at -1, so the constructor's 30 gets through. After that Update calls this
    // repeatedly, and the text is rebuilt only when the number changes.
    if (seconds == m_iShownSeconds) return;
    m_iShownSeconds = seconds;
    TextLib::TextEntry text;
    text.SetNumber(seconds);
    m_timerLabel.SetText(text);
}

void OLRematchDialog::ShowOpponentFocus()
{
    ONLINE::RematchTask* task = Task();
    const int32_t focus = task ? task->GetOtherTentativeAnswer(0).m_iValue : 0;
    // 0 stands for a missing task; with it, or any value but the two answers, the markers stay as
    // they are.
    if (focus != kYes && focus != kNo) return;
    m_opponent.markerYes.SetVisible(focus == kYes);
    m_opponent.markerNo.SetVisible(focus == kNo);
    (focus == kYes ? m_opponent.markerYes : m_opponent.markerNo).PlayLabel("FRM_opp_over");
    ++m_iMarkerPlays;
}

void OLRematchDialog::ShowOpponentConfirmation()
{
    ONLINE::RematchTask* task = Task();
    const int32_t answer = task ? task->GetOtherFinalAnswer(0).m_iValue : 0;
    if (answer != kYes && answer != kNo) return;
    // Only the opponent's panel changes here and no closing starts: his confirmation alone does
    // not decide the result.
    m_opponent.win.SetVisible(answer == kYes);
    m_opponent.fail.SetVisible(answer == kNo);
    m_opponent.main.SetVisible(false);
}

// Any result but kYes, a missing task included, shows as failed on both panels, whatever each
// player confirmed before.
void OLRematchDialog::ShowResult()
{
    m_bClosing = true;
    m_closeTimer.StartMilliseconds(kCloseDelayMilliseconds);
    ONLINE::RematchTask* task = Task();
    const bool agreed = task && task->GetResultMessage().m_iValue == kYes;
    s_record.result = task ? task->GetResultMessage().m_iValue : 0;
    m_opponent.choiceYes.SetVisible(false);
    m_opponent.choiceNo.SetVisible(false);
    for (Widgets::Button* button : {&m_own.yes, &m_own.no}) {
        button->SetVisible(false);
        button->SetSelectable(false);
    }
    for (Panel* panel : {&m_own, &m_opponent}) {
        panel->win.SetVisible(agreed);
        panel->fail.SetVisible(!agreed);
        panel->title.SetTextById("REMATCH_RESULT", 0);
        panel->main.SetVisible(false);
    }
    m_timerLabel.SetVisible(false);
    m_timerClip.SetVisible(false);
}

void OLRematchDialog::OnNotify(IObject* source, int32_t event, uintptr_t argument)
{
    if (!source || source != m_pSession || event != kEventRematch) return;
    switch (int32_t(argument)) {
    case kOpponentFocus: ShowOpponentFocus(); break;
    case kOpponentConfirmed: ShowOpponentConfirmation(); break;
    case kResultKnown: ShowResult(); break;
    default: break;
    }
}

void OLRematchDialog::Update(float dt)
{
    Widgets::DialogView::Update(dt);
    ONLINE::RematchTask* task = Task();
    // Once the task leaves the running state, the last number stays.
    if (task && task->GetState() == ONLINE::OnlineTask::kRunning) ShowSeconds(int32_t(task->GetSecondsLeft()));
    if (!m_bClosing || m_closeTimer.GetElapsedMilliseconds() < kCloseDelayMilliseconds) return;
    // Cleared before closing, so that later updates return above and one result leads to one
    // Close.
    m_bClosing = false;
    // Read from the task again, not remembered from ShowResult: if the task can no longer be
    // found, the answer is "NO".
    const bool agreed = task && task->GetResultMessage().m_iValue == kYes;
    s_record.answer = agreed ? "YES" : "NO";
    const ZUN::CObjectId id(s_record.answer);
    const ZUN::GVariant none;
    Close(&id, &none);
}

void OLRematchDialog::OnLocalFocus(bool onYes)
{
    if (ONLINE::RematchTask* task = Task()) task->SetTentativeAnswer(onYes);
}

// Records the choice and shows it without closing the dialog. A yes shows the win clip at once,
// but ShowResult replaces it with the fail clip if no rematch was agreed.
void OLRematchDialog::Confirm(bool yes)
{
    if (ONLINE::RematchTask* task = Task()) task->SetFinalAnswer(yes);
    s_record.confirmed = yes ? kYes : kNo;
    m_own.main.SetVisible(false);
    m_own.win.SetVisible(yes);
    m_own.fail.SetVisible(!yes);
}

int32_t OLRematchDialog::OnTransition(CXR_ZTransitionSlot& slot)
{
    if (m_own.yes.IsBound() && slot.MatchesInterface(&m_own.yes)) {
        Confirm(true);
        return 0;
    }
    if (m_own.no.IsBound() && slot.MatchesInterface(&m_own.no)) {
        Confirm(false);
        return 0;
    }
    return Widgets::DialogView::OnTransition(slot);
}

bool OLRematchDialog::OnObjectEvent(CXR_ZPlacedObj* object)
{
    if (object && (m_own.Offer(object) || m_opponent.Offer(object) || m_timerLabel.Attach(object) ||
                   m_timerClip.Attach(object)))
        return true;
    return Widgets::DialogView::OnObjectEvent(object);
}

void OLRematchDialog::OnFocusChanged(const CXR_ZPlacedObjRef& focus)
{
    Widgets::DialogView::OnFocusChanged(focus);
    // Focus on anything but the two own buttons tells the task nothing.
    if (m_own.yes.HasFocus()) OnLocalFocus(true);
    else if (m_own.no.HasFocus()) OnLocalFocus(false);
}
