// A career tournament booked through the career's controller on the fixture career: the
// matches the player is not in are simulated on the way, and the cup's end is the event's.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/career/CareerMacroController.h"
#include "game/career/ICareerProgram.h"
#include "game/career/tests/CareerFixture.h"
#include "game/gamedata/containers/CareerEventContainer.h"
#include "game/gamedata/containers/EventContainer.h"
#include "game/gamedata/reflection/TypeDescriptors.h"
#include "game/gamedata/results/AbsVehicleResults.h"
#include "game/gamedata/results/EventResult.h"
#include "game/gamedata/results/ItemResults.h"

namespace {

using careertest::CareerModules;
using ZUN::CObjectId;

const CObjectId kCup("EVENT_CUP");

struct CupFlow : IFSMLabelHandler {
    void FireLabel(const FSMLabel& label) override { fired.emplace_back(label.view()); }
    std::vector<std::string> fired;
};

// The running match: the player (when in it) ahead of his opponent, or behind him; `inIt`
// tells whether he was.
void DriveMatch(CareerMacroController& career, bool playerWins = true, bool* inIt = nullptr)
{
    if (inIt) *inIt = false;
    GameData::CareerConfig& config = career.GetConfig();
    GameData::EventContainer* chain = config.GetEventEvolution(config.GetActiveEvolutionIndex() == 1).EventContainer;
    ASSERT_NE(chain, nullptr);
    GameData::EventContainer* match = chain->FindInChain(GameData::kBaseStageContainerType);
    ASSERT_NE(match, nullptr);
    GameData::EventResult& results = *match->GetResults();
    const ParticipantId player(DB::GetPlayerConfigByNumber(0));
    for (uint32_t i = 0; i < results.GetCount(); ++i) {
        const GameData::ItemResults* item = results.GetResult(i);
        CAbsVehicleResults run;
        const bool mine = item->GetParticipant().IsEqual(player);
        if (mine && inIt) *inIt = true;
        run.fRaceTime = mine ? (playerWins ? 40.0f : 90.0f) : 50.0f + float(i);
        run.bFinish = true;
        results.SetResult(item->GetParticipant(), item->GetGameObjHash(), run, false);
    }
}

class CareerTournament : public CareerModules {
protected:
    // A career on the fixture database, the cup started and its first race prepared.
    std::unique_ptr<CareerMacroController> StartCup()
    {
        std::unique_ptr<CareerMacroController> career = CareerMacroController::Create();
        if (!career) return nullptr;
        career->GetConfig().IsFirstEventCompleted = true;
        ICareerProgram* program = career->GetModule<ICareerProgram>();
        program->StartEvent(kCup);
        program->StartNextRace(kCup);
        return career;
    }
};

TEST_F(CareerTournament, TheMatchesInBetweenAreSimulatedAndTheCupsEndIsTheEventsEnd)
{
    std::unique_ptr<CareerMacroController> career = StartCup();
    ASSERT_NE(career, nullptr);
    ASSERT_TRUE(career->GetModule<ICareerProgram>()->IsCurrentContainerOfKind(GameData::kTournamentContainerType.GetId()));
    std::string stored;
    int32_t races = 0;
    for (; races < 16 && stored != "GoToEndEvent"; ++races) {
        DriveMatch(*career);
        career->OnRaceExit(FSMLabel("FromRace"));
        stored = std::string(career->GetReturnLabel().view());
        if (stored != "GoToEndEvent") {
            EXPECT_EQ(stored, "GoToNextStage") << "race " << races;
            EXPECT_NE(career->GetEventAdvanceStatus(), GameData::EventContainer::kRaceSimulated)
                << "the flow comes back only to a race of the player's";
        }
    }
    EXPECT_EQ(stored, "GoToEndEvent");
    EXPECT_EQ(career->GetEventAdvanceStatus(), GameData::EventContainer::kRaceEndProcessed);
    EXPECT_GE(races, 2) << "the player won every match he drove";
    EXPECT_EQ(career->GetConfig().GetLastEventPosition(), 0) << "the cup's winner";
    EXPECT_EQ(career->GetConfig().GetRecordedEventPlace(0), 0) << "the event recorded its place";
}

TEST_F(CareerTournament, SimulatingTheEventStopsAtTheNextRaceOfThePlayers)
{
    std::unique_ptr<CareerMacroController> career = StartCup();
    ASSERT_NE(career, nullptr);
    DriveMatch(*career);
    FSMLabel out;
    CupFlow flow;
    career->SetLabelSink(&flow);
    career->OnEvent(FSMLabel("SIMULATE_EVENT"), out);
    ASSERT_EQ(flow.fired.size(), 1u);
    // The player won his first match: a further match of his is ready.
    EXPECT_EQ(flow.fired[0], "GoToNextStage");
    EXPECT_EQ(career->GetEventAdvanceStatus(), GameData::EventContainer::kRaceReady);
}

// The player out after his first match: the rest of the cup is simulated to its end, which
// ends the event as a raced end does, its place kept (behind the two finalists at least).
// A draw that runs another pair first is simulated up to the player's match.
TEST_F(CareerTournament, AnEventSimulatedToItsEndKeepsThePlayersPlace)
{
    std::unique_ptr<CareerMacroController> career = StartCup();
    ASSERT_NE(career, nullptr);
    FSMLabel out;
    CupFlow flow;
    career->SetLabelSink(&flow);
    bool inIt = false;
    DriveMatch(*career, false, &inIt);
    if (!inIt) {
        career->OnEvent(FSMLabel("SIMULATE_EVENT"), out);
        ASSERT_EQ(flow.fired, std::vector<std::string>{"GoToNextStage"});
        flow.fired.clear();
        DriveMatch(*career, false, &inIt);
        ASSERT_TRUE(inIt) << "the simulation stops at the player's match";
    }
    career->OnEvent(FSMLabel("SIMULATE_EVENT"), out);
    ASSERT_EQ(flow.fired, std::vector<std::string>{"GoToEndEvent"});
    EXPECT_EQ(career->GetEventAdvanceStatus(), GameData::EventContainer::kRaceEndProcessed);
    EXPECT_GE(career->GetConfig().GetRecordedEventPlace(0), 2) << "the event recorded the player's place";
}

} // namespace
