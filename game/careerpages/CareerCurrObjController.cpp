/*
 * Fills the objectives page in one pass when it opens. The career programme supplies the current
 * event, the two sponsors and how far each kind of objective has come; the database supplies their
 * records. The event's type decides which of three slots of a local CareerObjectiveSet are filled:
 * the first and second from the main sponsor, the side slot from the secondary one or from the
 * fixed super special stage objective. The set then composes the texts, which are written to the
 * data view and committed together.
 */
#include "game/careerpages/CareerCurrObjController.h"

#include "game/career/ICareerProgram.h"
#include "game/careerpages/CareerObjectiveSet.h"
#include "game/dataviews/CareerCurrObjDataView.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/CareerRecords.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/db/career/CareerShopRecords.h"

void CareerCurrObjController::OnActivate()
{
    const ICareerProgram* program = FrontEnd::GetModule<ICareerProgram>(*this);
    auto* data = FrontEnd::ExistingDataView<DataView::CareerCurrObjDataView>();
    if (!program || !data) return;
    // Cleared before the event is looked at, so a championship shown earlier does not stay enabled
    // for a rally or a tournament; only the championship branch sets it again.
    data->ChampEnabled.Set(false);
    const DB::CareerEvent* event = DB::FindCareerEvent(program->GetCurrentEventId());
    if (!event) return;

    const ZUN::CObjectId main = program->GetPrimarySponsor();
    const ZUN::CObjectId side = program->GetSecondarySponsor();
    const int32_t mainIndex = int32_t(DB::GetCareerSponsorIndex(main));
    const int32_t sideIndex = int32_t(DB::GetCareerSponsorIndex(side));
    if (const DB::CareerSponsor* sponsor = DB::FindCareerSponsor(main)) {
        data->MainSponsorImage.Set(sponsor->m_szIcon.c_str());
        data->MainSponsorImage1.Set(sponsor->m_szIcon.c_str());
    }
    // Stays 99 when the secondary sponsor has no record; the lookup of the side objective below
    // then runs with that level instead of a programme count.
    int32_t sideLevel = 99;
    if (const DB::CareerSponsor* sponsor = DB::FindCareerSponsor(side)) {
        sideLevel = program->GetObjectiveCount(DB::kStageId);
        data->SideSponsorImage.Set(sponsor->m_szIcon.c_str());
    }

    CareerObjectiveSet set;
    const DB::Rally* rally = nullptr;
    int32_t rallyIndex = 0;
    const bool championship = event->m_oType.IsEqual(DB::kChampionshipId);
    if (championship || event->m_oType.IsEqual(DB::kRallyId)) {
        if (championship) {
            data->ChampEnabled.Set(true);
            // The programme's place in the championship picks the rally. With three rallies, 0 to
            // 2 give one, while 3 or a negative index leaves rally null, which also rules out the
            // super special stage check below.
            rallyIndex = program->GetIndexInContainer(ZUN::CObjectId("ChampionshipContainer"));
            const DB::Championship* c = DB::FindChampionship(event->m_oChampionshipId);
            if (c && rallyIndex >= 0 && size_t(rallyIndex) < c->m_aRally.Count())
                rally = DB::FindRally(c->m_aRally[size_t(rallyIndex)]);
            set.Set(CareerObjectiveSet::kFirst,
                    CareerObjectiveSet::Find(*program, DB::kChampionshipId, 0, mainIndex,
                                             program->GetObjectiveCount(DB::kChampionshipId)));
        } else {
            rally = DB::FindRally(event->m_oRallyId);
        }
        // A single rally keeps rallyIndex at 0, so both kinds of event share this lookup.
        set.Set(CareerObjectiveSet::kSecond, CareerObjectiveSet::Find(*program, DB::kRallyId, rallyIndex, mainIndex,
                                                                      program->GetObjectiveCount(DB::kRallyId)));
        set.Set(CareerObjectiveSet::kSide,
                CareerObjectiveSet::Find(*program, DB::kStageId, rallyIndex, sideIndex, sideLevel));
        // The stage being run is a super special stage: the career's own objective holds.
        const int32_t stage = program->GetIndexInContainer(ZUN::CObjectId("RallyContainer"));
        // This has to come after the sponsor's side objective is set, because it replaces that
        // objective in the same slot.
        if (rally && stage >= 0 && size_t(stage) < rally->m_aStage.Count() &&
            DB::IsTrackSuperSpecialStage(rally->m_aStage[size_t(stage)]))
            set.Set(CareerObjectiveSet::kSide, CareerObjectiveSet::SuperSpecialStageObjective());
    } else if (event->m_oType.IsEqual(DB::kTournamentId)) {
        // A tournament has no rally and leaves the first slot unset.
        set.Set(CareerObjectiveSet::kSecond,
                CareerObjectiveSet::Find(*program, DB::kTournamentId, 0, mainIndex,
                                         program->GetObjectiveCount(DB::kTournamentId)));
        set.Set(CareerObjectiveSet::kSide, CareerObjectiveSet::SuperSpecialStageObjective());
    }
    // Describe works on the objectives chosen above, so it comes after the last Set and before the
    // texts are written out.
    set.Describe(*program, *event, rally, rallyIndex, sideIndex, 120.0f, 120.0f);
    set.WriteDescription(CareerObjectiveSet::kFirst, data->ChampDesc);
    set.WriteDescription(CareerObjectiveSet::kSecond, data->RallyDesc);
    set.WriteDescription(CareerObjectiveSet::kSide, data->StageDesc);
    data->CommitChanges();
}

void CareerCurrObjController::HandleAction(const char* name, const ZUN::GVariant&, const ZUN::CObjectId&)
{
    if (FrontEnd::EventIs(name, "BACK")) FrontEnd::FireLabel(*this, "BACK");
}
