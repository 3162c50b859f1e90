// The single-stage container of an event chain, as the race flow asks for it: which of the
// three stage containers answers and where the player stands in its results.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/flow/modules/FindSingleStagePosition.h"
#include "game/gamedata/containers/tests/ContainerTestSupport.h"
#include "game/gamedata/reflection/TypeDescriptors.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

namespace {

using namespace GameData;

// A container of a chosen class with its own results, nested under its parent.
class PositionStage : public EventContainer {
public:
    // The descriptor is kept by reference and its address is compared later, so pass one of the
    // shared descriptor objects and never a temporary copy.
    explicit PositionStage(const ZUN::TypeDescriptor& type) : m_type(type) { m_results.CreateSingleStageItems(4); }
    // The nested stage belongs to Chain, not to this object. Clearing the pointer here, before the
    // base destructor runs, keeps that destructor from reaching a stage that may already be gone.
    ~PositionStage() override { m_pEventInProgress = nullptr; }
    const ZUN::TypeDescriptor& GetTypeDescriptor() const override { return m_type; }
    bool ResetRaceSetup() override { return true; }
    bool IsLastEvent() override { return false; }
    // Stores the child without owning it, so the child has to live as long as this stage uses it.
    void Nest(PositionStage* child) { m_pEventInProgress = child; }
    // The participants in finishing order.
    void Rank(const std::vector<ParticipantId>& order)
    {
        // A place in the results is the order of adding. The fatal assertion leaves Rank alone,
        // not the calling test, so a failed add also skips SetResults and the stage is left
        // without these results.
        for (const ParticipantId& p : order) ASSERT_TRUE(m_results.AddResult(p, ZUN::CObjectId()));
        // The container is given the address of the member, not a list of its own, so later
        // changes to m_results are seen through it.
        SetResults(&m_results);
    }

private:
    const ZUN::TypeDescriptor& m_type;
    EventResult m_results;
};

// Builds a container for each type, outermost first, and nests it under the one before, so front()
// is the root to search from. The stages are held by unique_ptr so that their addresses, which the
// parents keep, stay the same when the vector grows.
struct Chain {
    explicit Chain(const std::vector<const ZUN::TypeDescriptor*>& types)
    {
        for (const ZUN::TypeDescriptor* t : types) {
            levels.push_back(std::make_unique<PositionStage>(*t));
            // After the second push the size is 2, so levels[0] gets levels[1] as its child. The
            // first level has no parent and is skipped.
            if (levels.size() > 1) levels[levels.size() - 2]->Nest(levels.back().get());
        }
    }
    std::vector<std::unique_ptr<PositionStage>> levels;
};

// The sample database read as text, for the players' configurations.
class SingleStagePosition : public containerstest::SampleGame {
protected:
    // Text parsing is switched on before the base SetUp, so that it is in force while the sample
    // game is prepared. The manager outlives the test, so its earlier options are kept for
    // TearDown to put back.
    void SetUp() override
    {
        m_options = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(m_options | CXR_AbsXmlMng::kOptionParseXml);
        ZUN::SetInstallRoot("/");
        containerstest::SampleGame::SetUp();
    }
    void TearDown() override
    {
        // The base is torn down first, while the options it was set up with still hold.
        containerstest::SampleGame::TearDown();
        GetXmlManager()->SetOptions(m_options);
    }

private:
    uint32_t m_options = 0;
};

// The question is asked for player 0. The answering container ranks him at index 1, which counted
// from one is 2; any other container would give 4, so the number alone tells which one answered.
TEST_F(SingleStagePosition, TheFirstStageContainerInOrderAnswersWithThePlayersPlaceFromOne)
{
    using containerstest::Player;
    struct Case {
        const char* what;
        std::vector<const ZUN::TypeDescriptor*> chain;
        // The container whose results place the player second (the others place him fourth).
        const ZUN::TypeDescriptor* answering;
    };
    // In both "beats" rows the super special stage is the outer level. Taking the first stage
    // container met from the root would therefore give 4 instead of 2.
    const Case cases[] = {
        {"lone single stage", {&kSingleStageContainerType}, &kSingleStageContainerType},
        {"power stage under a rally", {&kRallyContainerType, &kPowerStageContainerType}, &kPowerStageContainerType},
        {"power stage beats the super special stage",
         {&kSuperSingleStageContainerType, &kPowerStageContainerType},
         &kPowerStageContainerType},
        {"single stage beats the super special stage",
         {&kSuperSingleStageContainerType, &kSingleStageContainerType},
         &kSingleStageContainerType},
        {"super special stage alone", {&kRallyContainerType, &kSuperSingleStageContainerType},
         &kSuperSingleStageContainerType},
    };
    for (const Case& c : cases) {
        Chain chain(c.chain);
        for (auto& l : chain.levels) {
            // Descriptors are matched by address, which works because the stage returns the very
            // object it was built with.
            if (&l->GetTypeDescriptor() == c.answering) l->Rank({Player(3), Player(0), Player(1), Player(2)});
            else l->Rank({Player(1), Player(2), Player(3), Player(0)});
        }
        // No real place is negative, so an output left untouched would show up as -7.
        int32_t position = -7;
        EXPECT_TRUE(HasSingleStageContainer(chain.levels.front().get())) << c.what;
        EXPECT_TRUE(FindSingleStagePosition(chain.levels.front().get(), 0, position)) << c.what;
        EXPECT_EQ(position, 2) << c.what;
    }
}

// Two kinds of "no place" are kept apart: without a stage container the call returns false and
// leaves the output alone, and with one that does not list the player it returns true and writes
// 0.
TEST_F(SingleStagePosition, WithoutAStageContainerNothingIsWrittenAndAnUnlistedPlayerIsAtZero)
{
    Chain rally({&kChampionshipContainerType, &kRallyContainerType});
    int32_t position = -7;
    EXPECT_FALSE(HasSingleStageContainer(rally.levels.front().get()));
    EXPECT_FALSE(FindSingleStagePosition(rally.levels.front().get(), 0, position));
    EXPECT_EQ(position, -7);
    EXPECT_FALSE(FindSingleStagePosition(nullptr, 0, position));
    EXPECT_EQ(position, -7);

    Chain stage({&kSingleStageContainerType});
    stage.levels[0]->Rank({containerstest::Player(1)});
    // The output still holds -7 from above, so the 0 shows that it was written. A true result
    // tells that a stage container was found, not that the player has a place in it.
    EXPECT_TRUE(FindSingleStagePosition(stage.levels[0].get(), 0, position));
    EXPECT_EQ(position, 0) << "the player has no place in these results";
}

} // namespace
