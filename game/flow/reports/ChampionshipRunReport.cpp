/*
 * Prints the running championship as one line of positions: each rally by its index among the
 * database's available rallies, each stage by its index in that rally's own list. PrintRunning
 * finds the controller and checks its type before handing it to Print; nothing is kept between
 * calls.
 */
#include "game/flow/reports/ChampionshipRunReport.h"

#include <string>

#include "fsm/FSMMenuState.h"
#include "game/flow/director/GDController.h"
#include "game/flow/modes/BaseChampionshipMacroController.h"
#include "game/flow/program/ProgramReportLines.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"

void ChampionshipRunReport::Print(BaseChampionshipMacroController& championship, std::FILE* out)
{
    const GameData::ChampionshipContainer::Config& calendar = championship.GetConfig().GetChampConfig();
    ZUN::CGrowableArray<ZUN::CObjectId> available;
    DB::GetAvailableRallyIds(available);
    std::string line = "Qel2 championship: " + std::to_string(calendar.Count) + " rallies";
    for (int32_t r = 0; r < calendar.Count; ++r) {
        const GameData::ChampionshipContainer::RallyItem* rally = calendar.GetRallyItem(r);
        if (!rally) continue;
        // Stays "?" when the rally is not among the available ones.
        std::string place = "?";
        for (size_t i = 0; i < available.Count(); ++i)
            if (available[i].IsEqual(rally->Rally)) place = std::to_string(i);
        // The second available rally, run over its first and fourth stages, prints as "1 (2
        // stages: 0, 3)".
        line += (r == 0 ? ": " : ", ") + place + " (" + std::to_string(rally->Count) + " stages";
        const DB::Rally* record = DB::FindRally(rally->Rally);
        for (int32_t s = 0; s < rally->Count; ++s) {
            std::string stage = "?";
            // Without a database record the loop is skipped and each stage of the rally stays "?".
            for (size_t i = 0; record && i < record->m_aStage.Count(); ++i)
                if (record->m_aStage[i].IsEqual(rally->GetStage(s))) stage = std::to_string(i);
            line += (s == 0 ? ": " : ", ") + stage;
        }
        line += ")";
    }
    std::fprintf(out, "%s\n", line.c_str());
}

void ChampionshipRunReport::PrintRunning(std::FILE* out)
{
    CGDController* director = CGDController::GetInstance();
    FSMMenuState* phase = director ? director->GetPhaseState("GameModeConf") : nullptr;
    CMacroController* owner = phase ? phase->GetMacroController() : nullptr;
    // The type test is what makes the static_cast below valid; other modes print nothing.
    if (!owner || !owner->GetType().IsA(BaseChampionshipMacroController::kType)) return;
    Print(*static_cast<BaseChampionshipMacroController*>(owner), out);
}

namespace {

const bool s_championshipReportAdded = ProgramReportLines::Add(&ChampionshipRunReport::PrintRunning);

} // namespace
