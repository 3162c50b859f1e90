/*
 * Feeds the overlay's widgets from two directions: notices of the manager, the session and the
 * race arrive in OnNotify, while Update polls the talk state and the timers every frame. The
 * constructor registers with the manager, whose notices then bring the session in; the race is
 * listened to from a call of ObserveRace on. The three sources are held as plain pointers that do
 * not keep them alive, so each is compared with the current object before it is told to drop the
 * overlay.
 */
#include "game/online/race/OLOverprint.h"

#include "game/dialogs/MessageDispatcher.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/OnlineSessionBase.h"
#include "libs/onlinelib/PlayerData.h"
#include "libs/plixplayer/EditText.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/plixplayer/TransitionMng.h"
#include "platform/engine/InputManager.h"

namespace {

// The microphone's pictures by index.
const ZUN::CObjectId kMicImages[] = {ZUN::CObjectId("ol_micDIS"), ZUN::CObjectId("ol_micOFF"),
                                     ZUN::CObjectId("ol_micON")};

// Null without a manager, so the tracker can be built before one exists; Update hands it the match
// maker later.
NET::INetMatchMaker* ManagerMatchMaker()
{
    ONLINE::CXR_OnlineManager* manager = ONLINE::CXR_OnlineManager::GetInstance();
    return manager ? manager->GetMatchMaker() : nullptr;
}

} // namespace

OLOverprint::OLOverprint(CXR_ZFlashFile* movie, IMessageDispatcher* dispatcher)
    : CXR_ZPluginView(movie), m_pDispatcher(dispatcher), m_oTalk(ManagerMatchMaker(), ZUN::CInputManager::GetCurrent())
{
    m_oRaceTime.SetLabelText(TextLib::TextEntry("EMPTY_STRING", 0));
    m_oRaceTime.SetTimeFormat("TIME_FORMAT_1");
    // The controller works on a widget declared before it in the class, so at destruction the
    // controller goes first. The vote timer, and the chat model, table and pages, follow the same
    // order of declaration; keep it when moving members.
    m_oRaceTimer.SetWidget(&m_oRaceTime);
    // The race's count-down shows only when the race announces one.
    m_oRaceTimer.SetEnabled(false);

    m_oVoteTime.SetLabelObjectName("TXT_vote_start");
    m_oVoteTime.SetTextById("OL_LOBBY_TIMER", 0);
    m_oVoteTime.SetTimeFormat("TIME_FORMAT_1");
    m_oVoteTime.GetTimeLabel().SetName("TXT_timer");
    m_oVoteTimer.SetWidget(&m_oVoteTime);
    m_oVoteTimer.SetEnabled(true);
    m_oVoteTimer.SetWidgetVisible(false);

    if (m_oChatTable.Setup(kChatRows, 0, 1, 0, 0, 0, false, "", kChatRow, kChatTable))
        m_oChatTable.SetItemNameInRows(0, kChatText);
    m_oChatTable.SetObjectSet(&m_oChat);
    m_oChatPages.SetTable(&m_oChatTable);

    m_oSmallBackground.SetVisible(false);
    m_oResponse.SetResponse(ZUN::CObjectId(""), ZUN::GVariant::FromInt(0));
    m_oGhostUpload.SetVisible(false);
    m_oSync.SetTextById("OL_GHOST_SYNC", 0);
    m_oSync.SetVisible(true);
    // The pointer is kept only when the manager accepted the observer, so the destructor removes
    // nothing that was not registered. Without a manager here the overlay gets no session notices
    // later either: nothing else sets this pointer.
    if (ONLINE::CXR_OnlineManager* manager = ONLINE::CXR_OnlineManager::GetInstance())
        if (manager->AddObserver(this)) m_pObservedManager = manager;
    m_oMic.SetVisible(false);
    if (movie) movie->LoadTexture(kIconLibrary);
    SetChatMode(0);
}

OLOverprint::~OLOverprint()
{
    // The session goes before the manager pointer is cleared, because StopObservingSession reaches
    // the current session through that pointer.
    StopObservingRace();
    StopObservingSession();
    // Only a manager that still stands is told.
    if (m_pObservedManager && m_pObservedManager == ONLINE::CXR_OnlineManager::GetInstance())
        m_pObservedManager->RemoveObserver(this);
    m_pObservedManager = nullptr;
    if (m_uiDialog != IMessageDispatcher::kNoRequest)
        if (IMessageDispatcher* dispatcher = Dispatcher()) dispatcher->CloseMessage(m_uiDialog, nullptr, true);
}

// The dispatcher given at construction wins; otherwise the program's is looked up at each call and
// may be null, which the destructor checks.
IMessageDispatcher* OLOverprint::Dispatcher() const { return m_pDispatcher ? m_pDispatcher : GetMessageDispatcher(); }

int32_t OLOverprint::OnAttach(int32_t attachArg)
{
    const int32_t result = CXR_ZPluginView::OnAttach(attachArg);
    m_oMessages.SetVisible(true);
    m_oMic.SetTextureList(kMicImages, 3, 0);
    return result;
}

bool OLOverprint::OnObjectEvent(CXR_ZPlacedObj* object)
{
    Widgets::Widget* const offered[] = {&m_oMessages, &m_oRaceTime, &m_oVoteTime,  &m_oMic,
                                        &m_oSmallBackground, &m_oGhostUpload, &m_oSync, &m_oChatClip};
    // Each widget first tries to bind the object itself, then to pass it on to its children; the
    // first success ends the loop. The chat table, the pages and the base view see just what is
    // left.
    for (Widgets::Widget* w : offered)
        if (w->Attach(object) || w->Offer(object)) return true;
    if (object && (m_oChatTable.OnOffer(object) || m_oChatPages.OnObjectEvent(object))) return true;
    return CXR_ZPluginView::OnObjectEvent(object);
}

void OLOverprint::Update(float dt)
{
    // The manager may have been given another match maker since the last frame.
    if (ONLINE::CXR_OnlineManager::GetInstance()) m_oTalk.SetMatchMaker(ManagerMatchMaker());
    // Runs ahead of the pause check, so the microphone keeps following the talk key while the
    // movie is paused and the timers stand still.
    const int32_t talk = m_oTalk.Update(Session());
    if (talk != m_iShownTalkState) ShowTalkState(talk);
    if (GetMovie() && GetMovie()->IsPaused()) return;
    m_oRaceTimer.Update(dt);
    if (m_iVoteTimerSource == 0) {
        m_oVoteTimer.Update(dt);
    } else if (ONLINE::OnlineSessionBase* session = Session()) {
        // With source 1 the controller is not advanced; the widget takes the session's time afresh
        // each frame. Without a session nothing is written.
        m_oVoteTime.SetTime(float(session->GetLobbyTimeLeft() / 1000));
    }
    CXR_ZPluginView::Update(dt);
}

ONLINE::OnlineSessionBase* OLOverprint::Session()
{
    ONLINE::CXR_OnlineManager* manager = ONLINE::CXR_OnlineManager::GetInstance();
    return manager ? manager->GetSession() : nullptr;
}

// Any negative value asks for the default, while 0 is kept as a real time: (2, -1) gives 10, (2,
// 0) gives 0.
int32_t OLOverprint::DefaultSeconds(int32_t mode, int32_t seconds)
{
    if (seconds >= 0) return seconds;
    return mode == 1 ? 3 : mode == 2 ? 10 : 20;
}

// Sets title, source and visibility but starts no count-down; that is StartCountdown's part. Mode
// 0 keeps the title and the source as they were, and modes 1 and 2 leave the session's lobby timer
// as it is.
void OLOverprint::SetTimerMode(int32_t mode)
{
    switch (mode) {
    case 0:
        m_oVoteTimer.Stop(true);
        if (ONLINE::OnlineSessionBase* session = Session()) session->SetLobbyTimerEnabled(false);
        break;
    case 1:
    case 2:
        m_oVoteTime.SetTitleText(TextLib::TextEntry("OL_VOTING_TITLES", uint16_t(mode + 2)));
        m_oVoteTimer.SetWidgetVisible(true);
        m_iVoteTimerSource = 0;
        break;
    case 3:
        m_oVoteTime.SetTitleText(TextLib::TextEntry("OL_LOBBY_TIMER", 0));
        m_oVoteTimer.Set(0, true);
        m_iVoteTimerSource = 1;
        if (ONLINE::OnlineSessionBase* session = Session()) session->SetLobbyTimerEnabled(true);
        break;
    default: break;
    }
}

void OLOverprint::StartCountdown(int32_t mode, int32_t seconds)
{
    if (mode < 1 || mode > 3 || (mode == 3 && !Session())) return;
    m_oVoteTimer.Start(uint32_t(DefaultSeconds(mode, seconds)), true, 5);
    m_iVoteTimerSource = mode == 3 ? 1 : 0;
}

// Unlike StartCountdown, mode 3 is accepted here without a session.
void OLOverprint::PresetTimer(int32_t mode, int32_t seconds)
{
    if (mode < 1 || mode > 3) return;
    m_oVoteTimer.Set(uint32_t(DefaultSeconds(mode, seconds)), true);
    m_iVoteTimerSource = mode == 3 ? 1 : 0;
}

void OLOverprint::StartTimer(int32_t mode, int32_t seconds)
{
    // The mode must come first: for mode 3 it sets the controller to 0, which would wipe out a
    // count-down already started. Mode 0 ends here, since StartCountdown turns it away.
    SetTimerMode(mode);
    StartCountdown(mode, seconds);
}

void OLOverprint::SetTimerContext(int32_t context)
{
    const int32_t before = m_iTimerContext;
    m_iTimerContext = context;
    if (context == 2) {
        m_oVoteTimer.SetWidgetVisible(false);
        return;
    }
    // Only the step out of context 2 can show the timer again. Going from 2 to 0 with source 1 and
    // lobby time left shows it; going from 1 to 0 changes nothing, and a vote counting by itself
    // (source 0) stays hidden.
    if (before != 2 || m_iVoteTimerSource != 1) return;
    ONLINE::OnlineSessionBase* session = Session();
    if (session && session->GetLobbyTimeLeft() > 0) m_oVoteTimer.SetWidgetVisible(true);
}

// A timer hidden by context 2 counts as not running, even if its controller still counts.
bool OLOverprint::IsTimerRunning() const
{
    const Widgets::Time* widget = m_oVoteTimer.GetWidget();
    return widget && widget->IsVisible() && m_oVoteTimer.IsRunning() && m_oVoteTimer.GetRemaining() > 0;
}

void OLOverprint::ObserveRace()
{
    CAbsRace* race = CurrentRace;
    // Without a current race the earlier observation stays untouched; the same race is not
    // registered twice, and a new one replaces the old.
    if (!race || race == m_pObservedRace) return;
    StopObservingRace();
    if (race->AddObserver(this)) m_pObservedRace = race;
}

void OLOverprint::StopObservingRace()
{
    // Only a race that still stands is told.
    if (m_pObservedRace && m_pObservedRace == CurrentRace.Get()) m_pObservedRace->RemoveObserver(this);
    m_pObservedRace = nullptr;
}

// Disabling goes with the stop, so the next count-down has to enable the controller again before
// starting it, as notice 234 does.
void OLOverprint::ResetRaceTimer()
{
    m_oRaceTimer.Stop(true);
    m_oRaceTimer.SetEnabled(false);
}

void OLOverprint::OnNotify(IObject* source, int32_t event, uintptr_t argument)
{
    // A null source must leave here: it would equal the pointer of a source that is not observed
    // at the moment and be taken for its notice.
    if (!source) return;
    // The event numbers have a meaning per source, so the source is told apart first. The pointers
    // are compared as IObject, the type the notice carries, since a base part may lie at another
    // address than its object.
    if (source == static_cast<IObject*>(m_pObservedRace)) {
        switch (event) {
        case 234:
            m_oRaceTimer.SetEnabled(true);
            m_oRaceTimer.Start(uint32_t(argument), true, 5);
            break;
        case 225:
        case 235: ResetRaceTimer(); break;
        case 200:
            ResetRaceTimer();
            if (CXR_ZFlashFile* movie = GetMovie())
                if (CXR_ZTransitionMng* transitions = movie->GetTransitionMng())
                    transitions->AddTransition(kForceEndRace, CXR_ZTransitionMng::kActionKind, nullptr);
            break;
        default: break;
        }
        return;
    }
    if (source == static_cast<IObject*>(m_pObservedManager)) {
        if (event == 1 || event == 2) {
            // The session is observed before the layout, and both run again at each hosted or
            // joined lobby.
            ObserveSession();
            LayOutChat();
        } else if (event == 5) {
            StopObservingSession();
            SetChatMode(0);
        }
        return;
    }
    if (source == static_cast<IObject*>(m_pObservedSession)) {
        if (event == ONLINE::OnlineSessionBase::kEventChatLine || event == ONLINE::OnlineSessionBase::kEventLogLine)
            m_oChat.AddNewest();
        // The session is going: nothing is left to tell it.
        else if (event == ONLINE::OnlineSessionBase::kEventSessionClosed)
            m_pObservedSession = nullptr;
    }
}

void OLOverprint::ObserveSession()
{
    ONLINE::OnlineSessionBase* session = m_pObservedManager ? m_pObservedManager->GetSession() : nullptr;
    // An unchanged session is left alone, which avoids a second registration. A null session still
    // passes on to end the listening to the old one.
    if (session == m_pObservedSession) return;
    StopObservingSession();
    if (session && session->AddObserver(this)) m_pObservedSession = session;
}

void OLOverprint::StopObservingSession()
{
    // Only the manager's current session still stands.
    if (m_pObservedSession && m_pObservedManager && m_pObservedManager == ONLINE::CXR_OnlineManager::GetInstance() &&
        m_pObservedManager->GetSession() == m_pObservedSession)
        m_pObservedSession->RemoveObserver(this);
    m_pObservedSession = nullptr;
}

void OLOverprint::LayOutChat()
{
    // The chat lines take the width and the font of the first row's text.
    m_oChat.LayOutFromTable(m_oChatTable);
}

void OLOverprint::SetChatMode(int32_t mode)
{
    if (mode < 0 || mode > 3) return;
    const ONLINE::CXR_OnlineManager* manager = ONLINE::CXR_OnlineManager::GetInstance();
    // The stored mode falls back too: asking for 2 while chat is not allowed makes GetChatMode
    // return 0. Chat allowed later needs a new call to bring the mode back.
    if (!manager || !manager->IsChatEnabled()) mode = 0;
    m_iChatMode = mode;
    m_oChatClip.SetVisible(mode == 1);
    m_oSmallBackground.SetVisible(mode == 1);
}

void OLOverprint::AddMessage(int32_t kind, const ONLINE::PlayerData& player)
{
    TextLib::TextEntry name;
    name.SetText(std::u16string_view(player.m_sName));
    m_oMessages.Add(kind, name);
}

void OLOverprint::ClearMessages()
{
    m_oMessages.Reset();
    // The remembered talk state is not changed, so Update shows the microphone again at the next
    // change of state.
    m_oMic.SetVisible(false);
}

void OLOverprint::ShowTalkState(int32_t state)
{
    // Stored before the range check, so that a hidden state is remembered as well and Update does
    // not repeat it every frame.
    m_iShownTalkState = state;
    if (state < kTalkNoDevice || state > kTalkTransmitting) {
        m_oMic.SetVisible(false);
        return;
    }
    // The first state with a picture is 2, so states 2, 3 and 4 give the indices 0, 1 and 2 of
    // kMicImages.
    m_oMic.SetTextureList(kMicImages, 3, state - kTalkNoDevice);
    m_oMic.SetVisible(true);
}

void OLOverprint::OnGhostUploadEvent(int32_t event, int32_t argument)
{
    if (event == 0) {
        m_oGhostUpload.SetVisible(argument != 0 && argument != 6 && argument != 10);
        return;
    }
    // Other events, such as 1 and 3, leave the clip as it is.
    if (event == 2 || (event >= 4 && event <= 7)) m_oGhostUpload.SetVisible(false);
}
