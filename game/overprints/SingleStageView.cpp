/*
 * Builds the stage HUD from its widgets and wires them to the controllers that feed them. The
 * constructor names the clips and gives the controllers their widgets; OnObjectEvent then offers
 * each object of the movie to the widgets in turn. The view owns the names source and both data
 * providers, while the controllers hold plain pointers to the providers, so a controller is
 * detached before its provider is replaced or destroyed. Setup passes the stage's settings on, and
 * Update steps the controllers before the base view.
 */
#include "game/overprints/SingleStageView.h"

#include <cstring>

#include "game/gamedata/config/OverprintConfig.h"
#include "game/gamedata/stats/observer/QELRaceObserver.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/VData.h"

SingleStageView::SingleStageView(CXR_ZFlashFile* movie)
    : SingleStageView(movie, std::make_unique<SingleStageStandingsController>())
{
}

// The standings controller must not be null: the body uses it without a check, and so do the other
// methods.
SingleStageView::SingleStageView(CXR_ZFlashFile* movie, std::unique_ptr<SingleStageStandingsController> standings)
    : OverprintView(movie), m_oStandings("MOV_standings", kStandingsRows), m_oProgress("MOV_progress"),
      m_oRallyInfo("MOV_SS"), m_oGap("TXT_your_pos", "MOV_time", "MOV_gap_green", "MOV_gap_red", "MOV_gap_yellow"),
      m_pStandingsController(std::move(standings))
{
    m_oGap.SetName("MOV_player_gap");
    // The gap reads as a split time.
    m_oGap.SetGapMode(1);
    m_oGap.SetGapLabelText(TextLib::TextEntry("EMPTY_STRING", 6));
    m_oGap.ResetGaps();
    m_pStandingsController->SetGapWidget(&m_oGap);
    m_oStage.SetName("TXT_stage");
    FlagImage::LoadFlags(movie);
    m_oStandings.SetVisible(false);
    m_pStandingsController->SetWidget(&m_oStandings);
    m_oSplitTimeController.SetWidget(&m_oProgress);
    m_oSecondNewsBox.SetVisible(false);
    m_oSecondNewsBox.CXR_ZCallbackInterface::SetEnabled(false);
    m_oObjective.SetName("MOV_objective");
    m_oObjective.SetVisible(false);
    m_oObjectiveText.SetName("TXT_objective");
    m_oObjectives.SetWidgets(&m_oObjective, &m_oObjectiveText);
}

// The controllers let go of the providers (and the gap widget) before those go.
SingleStageView::~SingleStageView()
{
    // Members are destroyed in reverse order of declaration, so both providers would go while the
    // controllers declared above them still pointed at them.
    m_pStandingsController->SetGapWidget(nullptr);
    m_pStandingsController->SetProvider(nullptr);
    m_oSplitTimeController.SetDataProvider(nullptr);
}

bool SingleStageView::OnObjectEvent(CXR_ZPlacedObj* object)
{
    // The first widget to take the object ends the search, so the order matters if two would
    // accept the same one. The base view gets only what is left.
    if (m_oSecondNewsBox.Attach(object) || m_oSecondNewsBox.Offer(object)) return true;
    if (m_oFirstNewsBox.Attach(object) || m_oFirstNewsBox.Offer(object)) return true;
    Widgets::Widget* const offered[] = {&m_oStandings, &m_oProgress, &m_oStage,          &m_oFlag,
                                        &m_oRallyInfo, &m_oGap,      &m_oObjective, &m_oObjectiveText};
    for (Widgets::Widget* w : offered)
        if (w->Attach(object) || w->Offer(object)) return true;
    return OverprintView::OnObjectEvent(object);
}

void SingleStageView::OnTargetChosen()
{
    m_pStandingsController->SetTarget(GetTarget());
    m_oSplitTimeController.SetTarget(GetTarget());
}

void SingleStageView::Update(float dt)
{
    m_oSplitTimeController.Update(dt);
    m_pStandingsController->Update(dt);
    m_oFirstNewsBox.Update(dt);
    OverprintView::Update(dt);
}

void SingleStageView::Setup(const GameData::OverprintConfig* config)
{
    OverprintView::Setup(config);
    // Without a configuration only the base view is set up, and the widgets and controllers keep
    // what they had.
    if (!config) return;
    m_oStage.SetTextById("STAGE_ACRONYMS", uint16_t(config->m_uiCurrentStage));
    m_pStandingsController->SetSuperSpecialStage(config->m_bSuperSpecial);
    m_oSplitTimeController.lapMode = config->m_bSuperSpecial;
    m_oSplitTimeController.splitCount = config->m_iLapCount;
    // The strip takes an unsigned count, so a negative lap count becomes 0 instead of wrapping to
    // a huge number: -1 would turn into 4294967295.
    m_oProgress.SetSectors(uint32_t(config->m_iLapCount > 0 ? config->m_iLapCount : 0));
    // The player's marker is the target's own among the bar's markers.
    m_oProgress.Setup(TargetIndex());
    // Offline every bar takes the one bar colour; online the providers colour their bars.
    if (config->m_eHudMode != GameData::OverprintConfig::kOnline) m_oSplitTimeController.SetPerBarColours(false);
    m_oFlag.SetFlag(config->m_szFlagTexture);
    // A career race's hidden objectives: the career's stage statistics are among the race
    // observer's children while a career runs.
    m_oObjectives.Subscribe(FindCareerStageStats());
    ApplyVideoOptions();
}

GameData::CareerStageStats* SingleStageView::FindCareerStageStats()
{
    QELRaceObserver* observer = QELRaceObserver::GetInstance();
    // The observer is tested in the loop condition, so a missing one simply gives null. Children
    // of other types fail the cast and are passed over; the first match wins.
    for (size_t i = 0; observer && i < observer->GetChildCount(); ++i)
        if (auto* stats = dynamic_cast<GameData::CareerStageStats*>(observer->GetChildAt(i))) return stats;
    return nullptr;
}

uint32_t SingleStageView::TargetIndex() const
{
    const CAbsRace* race = CurrentRace.Get();
    for (int i = 0; race && GetTarget() && i < race->GetNumVehicles(); ++i) {
        const VData* entry = race->GetVData(i);
        // Cars are matched by vehicle pointer. Because 0 is also the first car's index, a caller
        // cannot tell a missing target from that car.
        if (entry && entry->vehicle == GetTarget()) return uint32_t(i);
    }
    return 0;
}

void SingleStageView::ApplyVideoOptions()
{
    const GameData::OverprintConfig* config = GetConfig();
    // Without the player's video options each widget keeps its present visibility.
    if (!config || !config->m_pPlayerVideo) return;
    m_oProgress.SetVisible(config->ShowSplitTimeBar());
    m_oRallyInfo.SetVisible(config->ShowRallyInfo());
    m_oStandings.SetVisible(config->ShowOpponentGaps());
    m_oGap.SetVisible(config->ShowYourGap());
}

// Every entry is blanked first, so a shorter list leaves no old names behind, and a null source
// gives an empty list. The clamps bound only the count afterwards; the source itself must not
// write more than kMaxNames entries.
void SingleStageView::FillNames()
{
    m_iNameCount = 0;
    for (TextLib::TextEntry& name : m_aNames) name = TextLib::TextEntry();
    if (m_pNames) m_pNames->GetNames(m_aNames, m_iNameCount);
    if (m_iNameCount < 0) m_iNameCount = 0;
    if (m_iNameCount > INamesSource::kMaxNames) m_iNameCount = INamesSource::kMaxNames;
    m_oStandings.SetNameList(m_aNames, m_iNameCount);
    OnNamesFilled();
}

void SingleStageView::SetNamesSource(INamesSource* names)
{
    m_pNames.reset(names);
    FillNames();
}

// The controller lets go first because reset destroys the old provider. Passing the provider
// already held would destroy it too; to hand the same one over again, use RebindDataProviders.
void SingleStageView::SetSplitTimeDataProvider(SplitTimeBarController::IDataProvider* provider)
{
    m_oSplitTimeController.SetDataProvider(nullptr);
    m_pSplitTimes.reset(provider);
    m_oSplitTimeController.SetDataProvider(provider);
}

void SingleStageView::SetStandingsDataProvider(SingleStageStandingsController::IDataProvider* provider)
{
    m_pStandingsController->SetProvider(nullptr);
    m_pStandings.reset(provider);
    m_pStandingsController->SetProvider(provider);
    // Refreshed only once the controller holds the new provider; with a null one this does
    // nothing.
    m_pStandingsController->RefreshProvider();
}

// Setting the same split-time provider again has an effect: the controller passes it the current
// target index, reads the bar count and names anew and has the results refreshed. Ownership does
// not change.
void SingleStageView::RebindDataProviders()
{
    FillNames();
    m_oSplitTimeController.SetDataProvider(m_pSplitTimes.get());
    m_pStandingsController->SetProvider(m_pStandings.get());
    m_pStandingsController->RefreshProvider();
}

const char* SingleStageView::Keep(char (&kept)[kClipNameSize], const char* name)
{
    std::strncpy(kept, name ? name : "", kClipNameSize - 1);
    // strncpy writes no terminator when the name fills the space, so the last byte is set here. A
    // name of 70 bytes keeps its first 63, and null becomes an empty text.
    kept[kClipNameSize - 1] = '\0';
    return kept;
}

// What is returned is the view's own copy, not the argument: it shows any cut and lives as long as
// the view, until the name is set again. The other three name setters work alike.
const char* SingleStageView::SetFirstMarkerName(const char* name)
{
    m_oProgress.SetPlayerMarkerName(Keep(m_szMarkers[0], name));
    return m_szMarkers[0];
}

const char* SingleStageView::SetSecondMarkerName(const char* name)
{
    m_oProgress.SetPlainWidgetName(Keep(m_szMarkers[1], name));
    return m_szMarkers[1];
}

const char* SingleStageView::SetFirstNewsBoxName(const char* name)
{
    m_oFirstNewsBox.SetName(Keep(m_szNewsBoxes[0], name));
    return m_szNewsBoxes[0];
}

const char* SingleStageView::SetSecondNewsBoxName(const char* name)
{
    m_oSecondNewsBox.SetName(Keep(m_szNewsBoxes[1], name));
    return m_szNewsBoxes[1];
}
