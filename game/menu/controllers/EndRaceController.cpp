/*
 * Fills the shared end-race data view once a stage is over and turns the page's buttons into flow
 * labels. OnActivate chooses between two summaries: the time-attack banner, or the player's place,
 * read from standings that the filler has to build first. Both write to the same data view and
 * commit it as their last step. OnActivate then marks the results ready, which lets Update take
 * its one-time clip step. The win flag set on the way decides both that clip and the label
 * "CONTINUE" fires.
 */
#include "game/menu/controllers/EndRaceController.h"

#include "game/career/CareerModuleTypes.h"
#include "game/career/ICareerProgram.h"
#include "game/dataviews/EndRaceDataView.h"
#include "game/flow/machine/IEndRacePageHost.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/flow/modules/InRaceResultsModule.h"
#include "game/gamedata/results/EventResult.h"
#include "game/gamedata/results/VehicleResultsItemResults.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "libs/db/Queries.h"
#include "libs/widget/PageFactory.h"
#include "libs/widget/ToolkitClassDescriptors.h"
#include "libs/widget/View.h"

namespace {

// The shared end-race data view the page's widgets read, made when first asked for.
DataView::EndRaceDataView* GetEndRaceDataView()
{
    using Widgets::Descriptors::CPageFactory;
    // A missing factory, a missing source and a view of another type all end in null, which the
    // two Show methods take as nothing to do.
    CPageFactory* factory = CPageFactory::HasInstance() ? CPageFactory::GetInstance() : nullptr;
    Widgets::Descriptors::IDataViewSource* source = factory ? factory->GetDataViewSource() : nullptr;
    return source ? dynamic_cast<DataView::EndRaceDataView*>(source->GetDataView(DataView::EndRaceDataView::ClassId()))
                  : nullptr;
}

} // namespace

EndRaceController::EndRaceController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                     IFSMTransitionHandler* target, CMacroController* owner)
    : ViewController(page, registry, target, owner)
{
}

// Place 2 gives row 2, while 4, 11 and 21 give row 0. The range test comes before the cast, so a
// negative place cannot wrap to a large row.
uint16_t EndRaceController::SuffixRow(int32_t position) { return position >= 1 && position < 4 ? uint16_t(position) : 0; }

TextLib::TextEntry EndRaceController::OrdinalText(int32_t position)
{
    // Place 3 becomes number 3 with suffix row 3, place 5 number 5 with suffix row 0.
    TextLib::TextEntry text(kOrdinalText, 0);
    text.SetParamInt(u"number", position);
    text.SetParamName(u"suffix", kSuffixText, SuffixRow(position));
    return text;
}

void EndRaceController::OnActivate()
{
    const IPlayerChoices* choices = FrontEnd::GetModule<IPlayerChoices>(*this);
    const IInRaceResults* results = FrontEnd::GetModule<IInRaceResults>(*this);
    DataView::EndRaceDataView* view = GetEndRaceDataView();
    static const ZUN::CObjectId s_timeAttack("TimeAttackContainer");
    static const ZUN::CObjectId s_superStage("SuperSingleStageContainer");
    static const ZUN::CObjectId s_powerStage("PowerStageContainer");
    static const ZUN::CObjectId s_singleStage("SingleStageContainer");
    // A time-attack container takes precedence over the other three. Without a results module the
    // other branch runs and has to cope with the null pointer.
    if (results && results->HasContainer(s_timeAttack)) {
        constexpr uint32_t kFieldSize = 21;
        GameData::EventResult times;
        times.CreateTimeAttackItems(kFieldSize);
        results->GetStandings(s_timeAttack, times);
        ShowTimeAttackTime(choices, times, view);
    } else {
        // The super stage is asked for before the power stage, and the single stage is what
        // remains. The reference binds to one of the statics above, so it stays valid.
        const ZUN::CObjectId& container = !results                               ? s_singleStage
                                          : results->HasContainer(s_superStage) ? s_superStage
                                          : results->HasContainer(s_powerStage) ? s_powerStage
                                                                                : s_singleStage;
        // The order of the tests matters: both pointers are checked before they are dereferenced,
        // and the rows are looked at only after the filler reports success. An empty row list
        // counts as not filled, so the fallback still gets its turn.
        const bool filled = results && choices &&
                            m_filler.FillSpecialStageStandings(m_standings, *results, *choices, container) &&
                            !m_standings.Results.Result.Empty();
        if (!filled && choices) {
            // A mode without in-race results, or whose stage has not yet taken the race's
            // results (the mode does once the race is left): the stage's own results, from
            // the race's cars.
            auto* race = dynamic_cast<IEndRacePageHost*>(
                FrontEnd::GetCheckedOwner(*this, ZUN::kRaceMacroControllerTypeDescriptor));
            constexpr uint32_t kFieldSize = 21;
            GameData::EventResult stage;
            stage.CreateSingleStageItems(kFieldSize);
            if (race && race->GetStageResults(stage)) m_filler.FillLoneStageStandings(m_standings, stage, *choices);
        }
        ShowPlayerPosition(choices, view);
    }
    // Set on both branches, even when no choices or data view were found, so that Update can
    // finish its one-time step.
    m_bResultsReady = true;
}

void EndRaceController::ShowTimeAttackTime(const IPlayerChoices* choices, const GameData::EventResult& results,
                                           DataView::EndRaceDataView* view)
{
    if (!choices || !view) return;
    const GameData::ItemResults* item = results.FindResult(ParticipantId(DB::GetPlayerConfigByNumber(0)));
    // The descriptor is asked first because the static_cast checks nothing itself. Without a
    // fitting item the flags below still change.
    if (item && item->GetTypeDescriptor()->IsA(GameData::kTimeAttackItemResultsType)) {
        const auto& run = static_cast<const GameData::TimeAttackItemResults&>(*item);
        TextLib::TextEntry time = view->TimeAttackTime.Get();
        TextLib::TextEntry::SetRaceTime(time, run.GetVehicleResults().fRaceTime, 2, kTimeFormat);
        view->TimeAttackTime.Set(time);
    }
    // The win flag is not touched on this path: unless an earlier activation raised it, no clip
    // plays and "CONTINUE" keeps its own label.
    view->IsSSS.Set(false);
    view->IsPositionVisible.Set(false);
    view->IsObjectiveVisible.Set(false);
    view->IsFirstPosition.Set(false);
    view->IsTimeAttack.Set(true);
    view->CommitChanges();
}

void EndRaceController::ShowPlayerPosition(const IPlayerChoices* choices, DataView::EndRaceDataView* view)
{
    if (!choices || !view) return;
    const ZUN::CObjectId current = choices->GetPilotKey(choices->GetCurrentSlot());
    for (const DataView::BaseResultRow& row : m_standings.Results.Result) {
        // The row must belong to a chosen pilot and to the one in the current slot, so opponents
        // and other players are passed over.
        if (!choices->IsPilotChosen(row.Pilot.Key) || !row.Pilot.Key.IsEqual(current)) continue;
        const int32_t place = row.Position;
        // Reached only for a matching row. Without one the win flag and the position fields keep
        // their former values, while the objective and time-attack flags are still set and
        // committed.
        m_bFirstPlace = place == 1;
        view->IsSSS.Set(false);
        view->IsPositionVisible.Set(true);
        view->IsFirstPosition.Set(place == 1);
        view->PositionNumber.Set(OrdinalText(place));
        view->PositionText.Set(TextLib::TextEntry(kPositionText, 0));
        break;
    }
    // Off unless a career programme is there and rewards the place. With a programme the text is
    // set either way, and the flag alone decides whether it shows.
    view->IsObjectiveVisible.Set(false);
    if (const auto* career = FrontEnd::GetModule<ICareerProgram>(*this)) {
        view->IsObjectiveVisible.Set(career->HasStagePositionReward());
        view->ObjectiveText.Set(TextLib::TextEntry(kObjectiveText, 0));
    }
    view->IsTimeAttack.Set(false);
    view->CommitChanges();
}

void EndRaceController::Update(float)
{
    // Frames before the results are ready leave the pending flag up, so the clip is not lost.
    if (!m_bFirstFramePending || !m_bResultsReady) return;
    if (m_bFirstPlace)
        if (Widgets::View* page = GetPage()) {
            const Widgets::Action& play = page->GetParameterById(Widgets::Ids::kPlayAction);
            play({ZUN::GVariant::FromText(kFirstPlaceClip)});
        }
    // Dropped whether or not a clip played, and no method raises it again: a second activation of
    // the same controller plays no clip.
    m_bFirstFramePending = false;
}

void EndRaceController::HandleEvent(const char* name, const ZUN::GVariant&)
{
    if (FrontEnd::EventIs(name, "CONTINUE")) FrontEnd::FireLabel(*this, m_bFirstPlace ? "VICTORY" : "CONTINUE");
    else if (FrontEnd::EventIs(name, "REPLAY")) FrontEnd::FireLabel(*this, "REPLAY");
}
