/*
 * Builds one report line from the running rally's configuration and its database record. At
 * start-up PrintRunning is registered as a report line; it finds the rally through the director
 * and hands it to Print.
 */
#include "game/flow/reports/RallyRunReport.h"

#include <string>

#include "fsm/FSMMenuState.h"
#include "game/flow/director/GDController.h"
#include "game/flow/modes/BaseRallyMacroController.h"
#include "game/flow/program/ProgramReportLines.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"

void RallyRunReport::Print(BaseRallyMacroController& rally, std::FILE* out)
{
    const GameData::RallyContainer::Config& stages = rally.GetConfig().GetRallyConfig();
    const DB::Rally* record = DB::FindRally(rally.GetConfig().GetPlayerChoice().m_oRallyKey);
    std::string line = "Qel2 rally: " + std::to_string(stages.StageCount) + " stages";
    // The smaller of the two counts ends the loop, so the line may list fewer stages than its head
    // announces.
    for (int32_t s = 0; s < stages.StageCount && size_t(s) < stages.Stages.Count(); ++s) {
        std::string place = "?";
        // Places count from 0, and a stage listed twice gets its last place.
        for (size_t i = 0; record && i < record->m_aStage.Count(); ++i)
            if (record->m_aStage[i].IsEqual(stages.Stages[size_t(s)])) place = std::to_string(i);
        line += (s == 0 ? ": " : ", ") + place;
    }
    std::fprintf(out, "%s\n", line.c_str());
}

void RallyRunReport::PrintRunning(std::FILE* out)
{
    CGDController* director = CGDController::GetInstance();
    FSMMenuState* phase = director ? director->GetPhaseState("GameModeConf") : nullptr;
    CMacroController* owner = phase ? phase->GetMacroController() : nullptr;
    // This type check is what makes the static_cast below valid.
    if (!owner || !owner->GetType().IsA(BaseRallyMacroController::kType)) return;
    Print(*static_cast<BaseRallyMacroController*>(owner), out);
}

namespace {

const bool s_reportAdded = ProgramReportLines::Add(&RallyRunReport::PrintRunning);

} // namespace
