// The sound provider configuration: where the race stands in its event, worked out from the
// event's containers, and handed once to the race's progress record.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/flow/modes/GameModeMacroController.h"
#include "game/flow/modules/SoundProviderConfig.h"
#include "game/gamedata/containers/EventContainer.h"
#include "game/gamedata/reflection/TypeDescriptors.h"

namespace {

class RecordingProgress : public ISoundProviderTarget {
public:
    std::vector<std::string> log;
    void SetGameModeCode(int32_t v) override { log.push_back("code " + std::to_string(v)); }
    void SetStageProgress(bool applied, int32_t position, int32_t kind) override
    {
        log.push_back("stage " + std::to_string(applied) + " " + std::to_string(position) + " " + std::to_string(kind));
    }
    void SetRallyProgress(bool applied, bool single, int32_t position) override
    {
        log.push_back("rally " + std::to_string(applied) + " " + std::to_string(single) + " " +
                      std::to_string(position));
    }
};

// A container of a chosen class standing at a chosen child event, nested under its parent.
class Level : public GameData::EventContainer {
public:
    Level(const ZUN::TypeDescriptor& type, int32_t current, uint32_t count = 3, bool ended = false)
        : m_type(type), m_count(count)
    {
        m_iCurrentEvent = current;
        m_bIsEnded = ended;
    }
    ~Level() override { m_pEventInProgress = nullptr; }
    const ZUN::TypeDescriptor& GetTypeDescriptor() const override { return m_type; }
    bool ResetRaceSetup() override { return true; }
    bool IsLastEvent() override { return false; }
    uint32_t GetEventCount() const override { return m_count; }
    void Nest(Level* child) { m_pEventInProgress = child; }

private:
    const ZUN::TypeDescriptor& m_type;
    uint32_t m_count;
};

// An event chain from the root down, each level {class, current child, child count, ended}.
struct LevelSpec {
    const ZUN::TypeDescriptor* type;
    int32_t current;
    uint32_t count;
    bool ended;
};
struct ProviderChain {
    explicit ProviderChain(const std::vector<LevelSpec>& specs)
    {
        for (const LevelSpec& s : specs) {
            levels.push_back(std::make_unique<Level>(*s.type, s.current, s.count, s.ended));
            if (levels.size() > 1) levels[levels.size() - 2]->Nest(levels.back().get());
        }
    }
    GameData::EventContainer* Root() { return levels.empty() ? nullptr : levels.front().get(); }
    std::vector<std::unique_ptr<Level>> levels;
};

using namespace GameData;

TEST(SoundProviderConfig, RecordsAreHandedOverOnceAndOnlyInARace)
{
    SoundProviderConfig config;
    EXPECT_EQ(config.GetGameModeCode(), -1);
    EXPECT_EQ(config.GetStageProgress().position, -1);
    EXPECT_EQ(config.GetRallyProgress().position, -1);
    config.SetGameModeCode(ISoundProviderConfig::kCodeRally);
    EXPECT_EQ(config.SetStageProgress(true, 2), 3);
    ProviderChain rally({{&kRallyContainerType, 3, 5, false}, {&kSingleStageContainerType, 0, 1, false}});
    ASSERT_TRUE(config.ComputeRallyProgress(rally.Root(), 0));
    EXPECT_EQ(config.ApplyGameModeCode(), nullptr);
    config.ApplyStageProgress();
    config.ApplyRallyProgress();
    // Kept for the race.
    EXPECT_EQ(config.GetStageProgress().position, 3);
    EXPECT_EQ(config.GetRallyProgress().position, 4);
    RecordingProgress race;
    config.SetRaceProvider(&race);
    EXPECT_EQ(config.ApplyGameModeCode(), &race);
    config.ApplyStageProgress();
    config.ApplyRallyProgress();
    EXPECT_EQ(race.log, (std::vector<std::string>{"code 2", "stage 1 3 -1", "rally 1 0 4"}));
    // Handed over once: the records are reset.
    EXPECT_EQ(config.GetStageProgress().position, -1);
    EXPECT_EQ(config.GetStageProgress().kind, -1);
    EXPECT_FALSE(config.GetStageProgress().applied);
    EXPECT_EQ(config.GetRallyProgress().position, -1);
    EXPECT_FALSE(config.GetRallyProgress().singleEvent);
    config.ApplyStageProgress();
    config.ApplyRallyProgress();
    EXPECT_EQ(race.log.size(), 3u);
    // Not valid: kind 4 and nothing returned.
    EXPECT_EQ(config.SetStageProgress(false, 7), 0);
    config.ApplyStageProgress();
    EXPECT_EQ(race.log.back(), "stage 1 -1 4");
    // The game-mode controller offers its own.
    GameModeMacroController mode;
    EXPECT_NE(mode.GetModule<ISoundProviderConfig>(), nullptr);
}

TEST(SoundProviderConfig, RallyProgressFollowsTheEventsContainers)
{
    struct Case {
        const char* name;
        std::vector<LevelSpec> chain;
        bool result;
        bool singleEvent;
        int32_t position;
    };
    const Case cases[] = {
        {"rally at its third stage", {{&kRallyContainerType, 2, 4, false}, {&kSingleStageContainerType, 0, 1, false}},
         true, false, 3},
        {"rally without stages", {{&kRallyContainerType, 0, 0, false}}, true, true, -1},
        {"rally inside a championship",
         {{&kChampionshipContainerType, 1, 3, false}, {&kRallyContainerType, 0, 2, false}}, true, false, 1},
        {"time attack", {{&kTimeAttackContainerType, 0, 1, false}}, true, true, -1},
        {"single stage", {{&kSingleStageContainerType, 0, 1, false}}, true, true, -1},
        {"power stage", {{&kPowerStageContainerType, 0, 1, false}}, true, true, -1},
        {"super special stage", {{&kSuperSingleStageContainerType, 0, 1, false}}, true, true, -1},
        {"championship between rallies", {{&kChampionshipContainerType, 1, 3, false}}, false, false, -1},
        {"no event", {}, false, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoundProviderConfig config;
        ProviderChain chain(c.chain);
        EXPECT_EQ(config.ComputeRallyProgress(chain.Root(), 0), c.result);
        EXPECT_EQ(config.GetRallyProgress().singleEvent, c.singleEvent);
        EXPECT_EQ(config.GetRallyProgress().position, c.position);
        EXPECT_FALSE(config.GetRallyProgress().applied);
    }
}

TEST(SoundProviderConfig, StageProgressFollowsTheEventsContainers)
{
    struct Case {
        const char* name;
        std::vector<LevelSpec> chain;
        int32_t position;
        int32_t kind;
    };
    const Case cases[] = {
        // Inside a rally still running: the stage after the current one.
        {"rally at its second stage", {{&kRallyContainerType, 1, 4, false}, {&kSingleStageContainerType, 1, 2, false}},
         3, -1},
        // A finished rally standing at its first stage gives the rally's code.
        {"finished rally at its start", {{&kRallyContainerType, 0, 4, true}, {&kSingleStageContainerType, 0, 1, false}},
         0, 2},
        {"finished rally later on", {{&kRallyContainerType, 2, 4, true}, {&kSingleStageContainerType, 1, 2, false}},
         3, -1},
        {"finished rally without a stage", {{&kRallyContainerType, 2, 4, true}}, 0, 3},
        {"lone single stage", {{&kSingleStageContainerType, 0, 1, false}}, 2, -1},
        {"lone power stage", {{&kPowerStageContainerType, 1, 2, false}}, 3, -1},
        {"time attack", {{&kTimeAttackContainerType, 0, 1, false}}, 0, -1},
        {"career single stage at its start",
         {{&kCareerEventContainerType, 0, 1, false}, {&kSingleStageContainerType, -1, 1, false}}, 0, 1},
        {"career single stage later on",
         {{&kCareerEventContainerType, 0, 1, false}, {&kSingleStageContainerType, 1, 3, false}}, 3, -1},
        {"career rally finished at its start",
         {{&kCareerEventContainerType, 0, 1, false}, {&kRallyContainerType, 0, 3, true}}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoundProviderConfig config;
        ProviderChain chain(c.chain);
        config.ComputeStageProgress(chain.Root(), 0);
        EXPECT_EQ(config.GetStageProgress().position, c.position);
        EXPECT_EQ(config.GetStageProgress().kind, c.kind);
    }
}

TEST(SoundProviderConfig, StageIndexReadsTheStageContainerThenThePowerStage)
{
    ProviderChain none({{&kRallyContainerType, 1, 3, false}});
    EXPECT_EQ(SoundProviderConfig::StageIndex(none.Root()), 0);
    EXPECT_EQ(SoundProviderConfig::StageIndex(nullptr), 0);
    ProviderChain stage({{&kRallyContainerType, 1, 3, false}, {&kSingleStageContainerType, 2, 3, false}});
    EXPECT_EQ(SoundProviderConfig::StageIndex(stage.Root()), 3);
    ProviderChain power({{&kPowerStageContainerType, 0, 1, false}});
    EXPECT_EQ(SoundProviderConfig::StageIndex(power.Root()), 1);
}

} // namespace
