// The race's 3D overprint: its owner first, the render entries its managers point at opened
// and closed around their update while active, the race published to both managers at the
// start, and everything let go with the race.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "RaceTestSupport.h"
#include "libs/gamelib/Overprint3DContainer.h"
#include "libs/genericlib/Memory.h"
#include "ui/page/PageBehaviour.h"

namespace {

struct Log {
    std::vector<const char*> calls;
    bool ownerDeleted = false;
};

struct LoggingOwner : Overprint3DContainer::Owner {
    explicit LoggingOwner(Log* log) : log(log) {}
    ~LoggingOwner() override { log->ownerDeleted = true; }
    void Update(float) override { log->calls.push_back("owner"); }
    Log* log;
};

// Notes whether the entry it watches is open while its page is updated.
struct EntryWatcher : UI::PageBehaviour {
    EntryWatcher(Log* log, const Overprint3DContainer* container, int entry) : log(log), container(container), entry(entry)
    {
    }
    void Update(float) override { log->calls.push_back(container->GetRenderEntry(entry)->IsOpen() ? "open" : "closed"); }
    Log* log;
    const Overprint3DContainer* container;
    int entry;
};

TEST(Overprint3D, WhileActiveOnlyTheEntriesTheManagersPointAtAreSteppedAroundTheirUpdate)
{
    Log log;
    Overprint3DContainer c;
    EXPECT_FALSE(c.IsActive());
    EXPECT_EQ(c.GetOwner(), nullptr);
    EXPECT_EQ(c.GetPageManager(2), nullptr);
    EXPECT_EQ(c.GetRenderEntry(3), nullptr);
    c.SetOwner(std::make_unique<LoggingOwner>(&log));
    auto* page = MemNew<UI::Page>();
    page->AddBehaviour(MemNew<EntryWatcher>(&log, &c, 2));
    c.GetPageManager(0)->AddPage(page);
    c.GetPageManager(1)->SetCurrentPageIndex(2);

    c.Update(0.02f);
    EXPECT_EQ(log.calls, (std::vector<const char*>{"owner", "closed"}));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(c.GetRenderEntry(i)->GetBegunCount(), 0u) << "inactive: " << i;

    log.calls.clear();
    c.SetActive(true);
    c.Update(0.02f);
    EXPECT_EQ(log.calls, (std::vector<const char*>{"owner", "open"}));
    const uint32_t expected[] = {1, 0, 1}; // manager 0 at page 0, manager 1 at page 2
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(c.GetRenderEntry(i)->GetBegunCount(), expected[i]) << i;
        EXPECT_EQ(c.GetRenderEntry(i)->GetEndedCount(), expected[i]) << i;
        EXPECT_FALSE(c.GetRenderEntry(i)->IsOpen()) << i;
    }
    c.SetOwner(nullptr);
    EXPECT_TRUE(log.ownerDeleted);
}

TEST(Overprint3D, TheRaceUpdatesItEachFramePublishesItselfAtTheStartAndDeletesItsOwner)
{
    Log log;
    CAbsRaceSettings settings; // outlives the race
    RaceTest::FillSettings(settings, 2);
    {
        RaceTest::TestRace race;
        race.SetComponentsFile(nullptr);
        ASSERT_TRUE(race.Init(&settings));
        Overprint3DContainer& c = race.GetOverprint3D();
        c.SetOwner(std::make_unique<LoggingOwner>(&log));
        for (int m = 0; m < 2; ++m) EXPECT_EQ(c.GetPageManager(m)->FindValue(ZUN::Hash64("Race")), nullptr);
        race.Start(0);
        for (int m = 0; m < 2; ++m) {
            int32_t kind = 0;
            EXPECT_EQ(c.GetPageManager(m)->FindValue(ZUN::Hash64("Race"), &kind), static_cast<CAbsRace*>(&race)) << m;
            EXPECT_EQ(kind, UI::PageManger::kValueObject);
        }
        race.Update(0, 0.02f, 0.02f);
        EXPECT_EQ(log.calls.size(), 1u);
        EXPECT_FALSE(log.ownerDeleted);
    }
    EXPECT_TRUE(log.ownerDeleted);
}

TEST(Overprint3D, EveryDestroyedRaceMovesTheEndedRaceCountOn)
{
    const uint32_t before = CAbsRace::GetEndedRaceCount();
    { RaceTest::TestRace race; }
    EXPECT_EQ(CAbsRace::GetEndedRaceCount(), before + 1);
}

} // namespace
