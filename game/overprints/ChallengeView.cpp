/*
 * Drives the challenge HUD from three sides. Setup fills the widgets from the configuration, race
 * events start, hold and stop the count-down, and Update steps the strip and the clock each frame.
 * The timer controller stays disabled from construction until the race reports state 3. The
 * split-time provider is owned here but used by the strip's controller through a plain pointer, so
 * it must be taken from the controller before it is destroyed.
 */
#include "game/overprints/ChallengeView.h"

#include "game/gamedata/config/OverprintConfig.h"
#include "game/overprints/RaceObserver.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/RaceEvents.h"

ChallengeView::ChallengeView(CXR_ZFlashFile* movie)
    : OverprintView(movie), m_oTimeToBeat("MOV_time_beat"), m_oTimer("MOV_timer"), m_oProgress("MOV_progress"),
      m_oRallyInfo("MOV_SS"), m_oLost("TXT_lost")
{
    FlagImage::LoadFlags(movie);
    m_oTimeToBeat.SetLabelObjectName("TXT_title_beat");
    m_oTimeToBeat.SetTextById("TIME_TO_BEAT", 0);
    m_oTimeToBeat.SetLabelText(TextLib::TextEntry("EMPTY_STRING", 6));
    m_oTimer.SetLabelText(TextLib::TextEntry("EMPTY_STRING", 6));
    m_oTimer.SetTimeFormat("TIME_FORMAT_1");
    m_oTimerController.SetWidget(&m_oTimer);
    m_oTimerController.SetEnabled(false);
    m_oLost.SetVisible(false);
    m_oSplitTimeController.SetWidget(&m_oProgress);
    // The result is kept so that the destructor leaves the race only if it was really joined.
    if (CAbsRace* race = CurrentRace.Get()) m_bObservingRace = race->AddObserver(this);
}

ChallengeView::~ChallengeView()
{
    if (m_bObservingRace) HudRace::Leave(this);
    // m_pSplitTimes is declared after the controller and so is destroyed before it; clearing the
    // pointer here keeps the controller from holding a deleted provider.
    m_oSplitTimeController.SetDataProvider(nullptr);
}

bool ChallengeView::OnObjectEvent(CXR_ZPlacedObj* object)
{
    Widgets::Widget* const offered[] = {&m_oTimeToBeat, &m_oTimer, &m_oProgress, &m_oRallyInfo, &m_oFlag, &m_oLost};
    // Each widget may take the object itself or pass it on to something inside it; the first to
    // accept ends the search.
    for (Widgets::Widget* w : offered)
        if (w->Attach(object) || w->Offer(object)) return true;
    return OverprintView::OnObjectEvent(object);
}

void ChallengeView::OnTargetChosen() { m_oSplitTimeController.SetTarget(GetTarget()); }

void ChallengeView::Update(float dt)
{
    m_oSplitTimeController.Update(dt);
    m_oTimerController.Update(dt);
    OverprintView::Update(dt);
}

void ChallengeView::Setup(const GameData::OverprintConfig* config)
{
    OverprintView::Setup(config);
    if (!config) return;
    m_oSplitTimeController.splitCount = config->m_iLapCount;
    // A negative count becomes 0 before the cast; -1 would otherwise turn into 4294967295 sectors.
    m_oProgress.SetSectors(uint32_t(config->m_iLapCount > 0 ? config->m_iLapCount : 0));
    m_oProgress.Setup(0);
    m_oSplitTimeController.SetPerBarColours(false);
    m_oFlag.SetFlag(config->m_szFlagTexture);
    m_oTimeToBeat.SetTime(config->m_fTargetTime);
    ApplyVideoOptions();
}

void ChallengeView::ApplyVideoOptions()
{
    const GameData::OverprintConfig* config = GetConfig();
    // Without the player's options the visibilities stay as they are.
    if (!config || !config->m_pPlayerVideo) return;
    const GameData::VideoOptions& player = *config->m_pPlayerVideo;
    m_oTimer.SetVisible(player.m_bStageTime);
    m_oTimeToBeat.SetVisible(player.m_bStageTime);
    m_oProgress.SetVisible(player.m_bSplitTimeBar);
    m_oRallyInfo.SetVisible(player.m_bRallyInfo);
}

void ChallengeView::OnNotify(IObject* sender, int32_t event, uintptr_t argument)
{
    // Events from senders other than the race are dropped, since their numbers could mean
    // something else.
    if (!HudRace::FromRace(sender)) return;
    switch (event) {
    case RaceEvent_RaceEnded:
        m_oTimerController.Stop(true);
        break;
    case RaceEvent_Paused:
        m_oTimerController.Pause();
        break;
    case RaceEvent_Resumed:
        m_oTimerController.Resume();
        break;
    case RaceEvent_StateChanged:
        if (argument == 3) {
            const GameData::OverprintConfig* config = GetConfig();
            // A target of 90.7 starts the clock at 90; a missing configuration or a negative
            // target starts it at 0.
            const float limit = config ? config->m_fTargetTime : 0.0f;
            m_oTimerController.SetEnabled(true);
            // Whole seconds; no event at zero, and the clock stays at zero.
            m_oTimerController.StartWithEvent(uint32_t(limit > 0.0f ? limit : 0.0f), -1, true, kBlinkFrom, false);
        } else if (argument == 1) {
            // The timer is stopped as well as hidden, so the old count-down does not run on
            // unseen.
            m_oTimerController.Stop(true);
            m_oTimer.SetVisible(false);
        }
        break;
    default:
        break;
    }
}

void ChallengeView::SetSplitTimeDataProvider(SplitTimeBarController::IDataProvider* provider)
{
    // The controller lets go before reset deletes the old provider. The new one must not be the
    // one already held, because reset would delete it and leave the controller with a dead
    // pointer.
    m_oSplitTimeController.SetDataProvider(nullptr);
    m_pSplitTimes.reset(provider);
    m_oSplitTimeController.SetDataProvider(provider);
}

// Hands the held provider to the controller again without a change of ownership; with none held,
// the controller gets null.
void ChallengeView::RebindDataProviders() { m_oSplitTimeController.SetDataProvider(m_pSplitTimes.get()); }
