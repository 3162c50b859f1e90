/*
 * Once per frame this finds the running career, turns its negotiation slots and date into one line
 * of text, and appends that text to a list when it differs from the last entry. At the report the
 * list is printed as a single line. The list is one static shared by the reader, the printer and
 * the getter, and both callbacks are registered while the program's statics are initialised.
 */
#include "game/career/CareerNegotiationWatch.h"

#include "fsm/FSMMenuState.h"
#include "game/career/CareerMacroController.h"
#include "game/career/ICareerOffice.h"
#include "game/flow/director/GDController.h"
#include "game/flow/program/ProgramReportLines.h"
#include "game/gamedata/containers/CareerConfig.h"
#include "game/gamedata/reflection/NamedIds.h"
#include "libs/db/CareerQueries.h"

namespace {

// Built on the first call, so the list is ready whichever source file's statics are initialised
// first.
std::vector<std::string>& Steps()
{
    static std::vector<std::string> s_steps;
    return s_steps;
}

// The type test has to come before the static_cast, because the phase may hold the controller of
// another game mode.
const CareerMacroController* RunningCareer()
{
    CGDController* director = CGDController::GetInstance();
    FSMMenuState* phase = director ? director->GetPhaseState("GameModeConf") : nullptr;
    CMacroController* owner = phase ? phase->GetMacroController() : nullptr;
    if (!owner || !owner->GetType().IsA(CareerMacroController::kType)) return nullptr;
    return static_cast<const CareerMacroController*>(owner);
}

} // namespace

std::string CareerNegotiationWatch::Describe(const CareerMacroController& career)
{
    std::string text;
    if (const ICareerOffice* office = career.GetModule<ICareerOffice>()) {
        const ZUN::CObjectId& department = GameData::CareerIds::kOffice;
        for (int32_t slot = 0; slot < office->GetResearchSlotCount(department); ++slot) {
            if (!office->IsResearchSlotBusy(department, slot)) continue;
            CareerResearchSlotInfo info;
            office->GetResearchSlotInfo(department, slot, info);
            const bool sponsor = info.ItemType.IsEqual(GameData::CareerIds::kSponsor);
            const bool known = sponsor ? DB::FindCareerSponsor(info.ItemId) != nullptr
                                       : DB::FindCareerEvent(info.ItemId) != nullptr;
            text += text.empty() ? "" : ", ";
            // The database index is asked for only when the record was found; otherwise "?" stands
            // in. Two busy slots on 12 May read "event 4 week 2 of 6, sponsor 1 week 1 of 3 on
            // 12/5".
            text += std::string(sponsor ? "sponsor " : "event ") +
                    (!known    ? std::string("?")
                     : sponsor ? std::to_string(DB::GetCareerSponsorIndex(info.ItemId))
                               : std::to_string(DB::GetCareerEventIndex(info.ItemId))) +
                    " week " + std::to_string(info.CurrentWeek) + " of " + std::to_string(info.TotalWeek);
        }
    }
    const GameData::DynamicDate& date = career.GetConfig().CurrentDate;
    return (text.empty() ? std::string("none") : text) + " on " + std::to_string(int(date.m_ucDay)) + "/" +
           std::to_string(int(date.m_ucMonth));
}

void CareerNegotiationWatch::OnFrame()
{
    const CareerMacroController* career = RunningCareer();
    if (!career) return;
    std::string reading = Describe(*career);
    std::vector<std::string>& steps = Steps();
    if (steps.empty() || steps.back() != reading) steps.push_back(std::move(reading));
}

void CareerNegotiationWatch::Print(std::FILE* out)
{
    const std::vector<std::string>& steps = Steps();
    if (steps.empty()) return;
    std::string line;
    for (const std::string& step : steps) line += (line.empty() ? "" : " then ") + step;
    std::fprintf(out, "Qel2 career negotiation steps: %s\n", line.c_str());
}

const std::vector<std::string>& CareerNegotiationWatch::GetSteps() { return Steps(); }

namespace {

// The && makes the printer register only after the frame reader was accepted.
const bool s_negotiationWatchAdded =
    ProgramReportLines::AddFrameReader(&CareerNegotiationWatch::OnFrame) &&
    ProgramReportLines::Add(&CareerNegotiationWatch::Print, ProgramReportLines::Place::kModes);

} // namespace
