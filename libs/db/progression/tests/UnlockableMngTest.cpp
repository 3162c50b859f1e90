// Unlocking by game events: which unlockables an event checks, chains, resets, listeners
// and the achievement service.
#include <gtest/gtest.h>

#include <cstring>

#include "libs/db/progression/CompositeCondition.h"
#include "libs/db/progression/tests/ProgressionTestSupport.h"
#include "platform/engine/Hash.h"

namespace {

// A condition that never holds and counts how often it was asked: one ask per pass.
struct ProbeCondition : dblib::Condition {
    // Static because the loader creates the condition from the XML and the test has no pointer to
    // it. Tests set it to 0 before the event they measure.
    static inline int s_evaluations = 0;
    bool Evaluate(dblib::InfoList*) override
    {
        ++s_evaluations;
        // Staying false keeps the achievement locked, so it is asked again in every pass. Once
        // unlocked it would no longer be checked and the passes could not be counted.
        return false;
    }
    void LoadFromXml(const CXR_XmlElement*, dblib::LoadContext&) override {}
};
// Makes the element name ProbeCondition known to the loader. It runs at static initialisation,
// before any test loads a file.
const ZUN::TRegistrar<dblib::Condition, ProbeCondition> s_probe(ZUN::Hash32("ProbeCondition"));

const char* const kProbe = R"(<Achievement Name="PROBE" Context="E"><ProbeCondition/></Achievement>)";

} // namespace

TEST(UnlockableMng, AChainUnlocksInTheSecondPassWhenItsTargetIsListedAfterItElseInTheFirst)
{
    struct Case {
        const char* name;
        std::string file;
        int passes;
    };
    const std::string chain = R"(<Achievement Name="CHAIN" Context="E"><X360_Achievement_ID>2</X360_Achievement_ID>
                                   <UnlockableUnlockedCondition TargetUnlockable="TARGET"/></Achievement>)";
    // The target has no condition, so it unlocks as soon as its event comes.
    const std::string target = R"(<Achievement Name="TARGET" Context="E"><X360_Achievement_ID>1</X360_Achievement_ID></Achievement>)";
    // With the target listed after, pass 1 finds the chain's target locked and then unlocks the
    // target, pass 2 unlocks the chain and pass 3 finds nothing new. With the target listed
    // before, pass 1 unlocks both and pass 2 finds nothing.
    const Case cases[] = {
        {"target listed after", kProbe + chain + target, 3},
        {"target listed before", kProbe + target + chain, 2},
    };
    for (const Case& c : cases) {
        dblib::UnlockableMng manager;
        progtest::Load(manager, c.file);
        // Created after the manager, so it is destroyed first and its subscription does not
        // outlive the publisher. Its constructor also clears the commits left by the case before.
        progtest::UnlockLog log(manager);
        ProbeCondition::s_evaluations = 0;
        manager.NotifyEvent("E", true);
        EXPECT_EQ(ProbeCondition::s_evaluations, c.passes) << c.name << ": passes until nothing more unlocks";
        EXPECT_TRUE(manager.IsUnlockedById(ZUN::CObjectId("CHAIN"))) << c.name;
        EXPECT_TRUE(manager.IsUnlockedById(ZUN::CObjectId("TARGET"))) << c.name;
        // The target is committed before the chain in both file orders, since the chain can hold
        // only once its target is unlocked.
        EXPECT_EQ(log.Committed(), (std::vector<int32_t>{1, 2})) << c.name;
        EXPECT_EQ(log.heard.size(), 2u) << c.name;
    }
}

TEST(UnlockableMng, EventsCheckOnlyTheirOwnAndTheContextFreeUnlockables)
{
    // The query path starts with the name published here, so this object has to exist before the
    // first event is sent.
    progtest::PublishedStats published;
    published.stats.OnlineQuickraceWon = 2;
    dblib::UnlockableMng manager;
    // ANY has no context and depends on the query. AT_END has no condition, so its event alone
    // unlocks it. NEVER has an empty OrCondition, which does not hold.
    progtest::Load(manager, R"(
        <Achievement Name="ANY"><QueryCondition Query="TestStats/OnlineQuickraceWon" Operand="2" Comparaison="equals"/></Achievement>
        <Achievement Name="AT_END" Context="END_STAGE"/>
        <Achievement Name="NEVER" Context="END_STAGE"><OrCondition/></Achievement>)");
    ASSERT_EQ(manager.GetCount(), 3u);
    progtest::UnlockLog log(manager);

    manager.NotifyEvent("NOTHING_BOUND", true);
    EXPECT_EQ(log.heard.size(), 1u) << "only the context-free unlockable is checked";
    // ResetAll locks ANY again so that the next event can unlock it a second time. The log belongs
    // to the test and has to be cleared separately.
    manager.ResetAll();
    log.heard.clear();
    manager.NotifyEvent("DURING_RACE", false);
    ASSERT_EQ(log.heard.size(), 1u) << "a context-free unlockable is checked on the per-frame event too";
    EXPECT_EQ(log.heard[0]->GetId(), ZUN::CObjectId("ANY"));
    manager.NotifyEvent("DURING_RACE", false);
    EXPECT_EQ(log.heard.size(), 1u) << "an unlocked item is not told again";

    manager.NotifyEvent("END_STAGE", true);
    // ANY is already unlocked, so AT_END is the one addition and the count goes from 1 to 2.
    ASSERT_EQ(log.heard.size(), 2u);
    EXPECT_EQ(log.heard[1]->GetId(), ZUN::CObjectId("AT_END"));
    EXPECT_FALSE(manager.IsUnlockedById(ZUN::CObjectId("NEVER")));
    // Asking for an id that was not loaded answers false, the same as for a locked one.
    EXPECT_FALSE(manager.IsUnlockedById(ZUN::CObjectId("NOT_LOADED")));
}

TEST(UnlockableMng, AnEventWithNoMatchCallsNoListener)
{
    dblib::UnlockableMng manager;
    // With no condition on it, the context is all that keeps this achievement locked when another
    // event arrives.
    progtest::Load(manager, R"(<Achievement Name="A" Context="END_RALLY"/>)");
    progtest::UnlockLog log(manager);
    manager.NotifyEvent("END_STAGE", true);
    EXPECT_TRUE(log.heard.empty());
    EXPECT_TRUE(log.Committed().empty());
    EXPECT_FALSE(manager.IsUnlockedById(ZUN::CObjectId("A")));
}

TEST(UnlockableMng, AfterResetAllTheNextEventUnlocksAndReachesTheAchievementServiceAgain)
{
    dblib::UnlockableMng manager;
    progtest::Load(manager, R"(<Achievement Name="A" Context="E"><X360_Achievement_ID>12</X360_Achievement_ID></Achievement>
                               <Achievement Name="NO_NUMBER" Context="E"/>)");
    progtest::UnlockLog log(manager);
    manager.NotifyEvent("E", true);
    EXPECT_EQ(log.Committed(), (std::vector<int32_t>{12, -1})) << "without a number the service hears -1";
    manager.ResetAll();
    EXPECT_FALSE(manager.IsUnlockedById(ZUN::CObjectId("A")));
    EXPECT_EQ(log.heard.size(), 2u) << "a reset tells no one";
    manager.NotifyEvent("E", true);
    // The recorded list grows across the reset and is not emptied by it, so the second event
    // repeats the same two numbers in file order.
    EXPECT_EQ(log.Committed(), (std::vector<int32_t>{12, -1, 12, -1}));
    EXPECT_EQ(log.heard.size(), 4u);
}

TEST(UnlockableMng, TheLastConditionChildIsTheRootAndUnknownElementsAreSkipped)
{
    dblib::UnlockableMng manager;
    // An empty AndCondition holds and an empty OrCondition does not, so the two achievements
    // differ only in which comes last. If the first child were the root, both results would flip.
    // If the children were combined, the two would come out alike.
    progtest::Load(manager, R"(
        <Trophy Name="NOT_A_CLASS"/>
        <Achievement Name="LAST_WINS" Context="E">
          <OrCondition/><Unknown/><AndCondition/><!-- a comment --><Unknown2/>
        </Achievement>
        <Achievement Name="LAST_FALSE" Context="E"><AndCondition/><OrCondition/></Achievement>)");
    ASSERT_EQ(manager.GetCount(), 2u) << "an element naming no registered class is skipped";
    // The skipped Trophy takes up no index, so position 0 is LAST_WINS.
    EXPECT_EQ(manager.GetAt(0)->GetTypeDescriptor()->GetId(), ZUN::CObjectId("Achievement"));
    EXPECT_TRUE(manager.GetAt(0)->GetTypeDescriptor()->IsA(ZUN::CObjectId("Unlockable")));
    manager.NotifyEvent("E", true);
    EXPECT_TRUE(manager.IsUnlockedById(ZUN::CObjectId("LAST_WINS")));
    EXPECT_FALSE(manager.IsUnlockedById(ZUN::CObjectId("LAST_FALSE")));
    EXPECT_EQ(manager.GetLoadReport().GetCount(), 0u) << "unknown elements are skipped without a message";
}

TEST(UnlockableMng, ElementNamesAreCutAt127CharactersBeforeTheyAreLookedUp)
{
    // "LongCondition" has 13 characters, so 114 more make exactly 127.
    const std::string name127 = "LongCondition" + std::string(127 - 13, 'x');
    static const ZUN::TRegistrar<dblib::Condition, ProbeCondition> s_long(ZUN::Hash32(name127.c_str()));
    dblib::UnlockableMng manager;
    // The two extra letters make the element name 129 characters long, which no class is
    // registered under.
    progtest::Load(manager, "<Achievement Name=\"A\" Context=\"E\"><" + name127 + "yz/></Achievement>");
    ASSERT_EQ(manager.GetCount(), 1u);
    ProbeCondition::s_evaluations = 0;
    manager.NotifyEvent("E", true);
    EXPECT_EQ(ProbeCondition::s_evaluations, 1) << "the 129-character name reached the class of its first 127";
    // An element that found no class would be skipped, leaving an achievement without a condition,
    // and that would have unlocked. Staying locked confirms that the condition was attached.
    EXPECT_FALSE(manager.IsUnlockedById(ZUN::CObjectId("A")));
}

TEST(UnlockableMng, ConditionNestingIsBoundedAndTheCutIsReported)
{
    // 70 nested "AndCondition"s around a false "OrCondition": without the bound the tree
    // is false; with it the 64th level has no child and holds.
    std::string tree = "<OrCondition/>";
    // Each turn wraps the tree once more, so the OrCondition ends up at level 71, below the bound.
    for (int i = 0; i < 70; ++i) tree = "<AndCondition>" + tree + "</AndCondition>";
    dblib::UnlockableMng manager;
    progtest::Load(manager, "<Achievement Name=\"DEEP\" Context=\"E\">" + tree + "</Achievement>");
    ASSERT_EQ(manager.GetCount(), 1u);
    // One cut gives one message, however many levels were dropped below it.
    ASSERT_EQ(manager.GetLoadReport().GetCount(), 1u);
    EXPECT_NE(manager.GetLoadReport().GetAt(0).find("64"), std::string::npos) << manager.GetLoadReport().GetAt(0);
    int depth = 0;
    // Walks down the first child of each level and counts the root as 1. The walk ends at a
    // composite without children or at a condition that is no composite, for which the cast gives
    // null.
    for (auto* c = manager.GetAt(0)->GetRootCondition(); c; ++depth) {
        auto* composite = dynamic_cast<dblib::CompositeCondition*>(c);
        c = composite && composite->GetChildCount() ? composite->GetChildAt(0) : nullptr;
    }
    EXPECT_EQ(depth, dblib::LoadContext::kMaxDepth);
    manager.NotifyEvent("E", true);
    // The empty condition at the lowest kept level holds, so each AndCondition above it holds too
    // and the achievement unlocks.
    EXPECT_TRUE(manager.IsUnlockedById(ZUN::CObjectId("DEEP")));
}

TEST(UnlockableMng, AnAchievementNumberThatIsNoNumberIsReportedAndNoneKept)
{
    dblib::UnlockableMng manager;
    progtest::Load(manager, R"(<Achievement Name="A" Context="E"><x360_achievement_id>seven</x360_achievement_id></Achievement>
                               <Achievement Name="B" Context="E"><X360_ACHIEVEMENT_ID> 31 </X360_ACHIEVEMENT_ID></Achievement>)");
    ASSERT_EQ(manager.GetCount(), 2u);
    // The text "seven" leaves the number at -1, the value an achievement without the element has.
    EXPECT_EQ(static_cast<dblib::Achievement*>(manager.GetAt(0))->GetNumber(), -1);
    EXPECT_EQ(static_cast<dblib::Achievement*>(manager.GetAt(1))->GetNumber(), 31) << "the name matches in any case";
    // The one message is for A. The blanks around 31 are accepted and cause no report.
    ASSERT_EQ(manager.GetLoadReport().GetCount(), 1u);
    EXPECT_NE(manager.GetLoadReport().GetAt(0).find("\"A\""), std::string::npos) << manager.GetLoadReport().GetAt(0);
}

TEST(UnlockableMng, LoadFromFileReportsAFileItCannotRead)
{
    dblib::UnlockableMng manager;
    ZUN::TString error;
    std::string path = QelTest::TempFolder() + "Missing_Achievements.xml";
    // The file is not written by this test, so loading has to return false and fill in an error
    // that names the file.
    EXPECT_FALSE(manager.LoadFromFile(path.c_str(), &error));
    EXPECT_NE(error.find("Missing_Achievements.xml"), std::string::npos) << error;
    EXPECT_EQ(manager.GetCount(), 0u);
}

TEST(UnlockableMng, UnlockedAchievementsGoToThePlatformsWrapperOnceOneIsSet)
{
    dblib::UnlockableMng manager;
    progtest::Load(manager, R"(<Achievement Name="A" Context="E"><X360_Achievement_ID>7</X360_Achievement_ID></Achievement>)");
    progtest::UnlockLog log(manager);
    dblib::AchievementRecorder platform;
    // The instance is global while platform is a local object. The previous one is put back before
    // the checks, so that no later code reaches platform after it is gone.
    IAchievementWrapper* previous = IAchievementWrapper::GetInstance();
    IAchievementWrapper::SetInstance(&platform);
    manager.NotifyEvent("E", true);
    IAchievementWrapper::SetInstance(previous);
    EXPECT_EQ(std::vector<int32_t>(platform.GetCommitted().begin(), platform.GetCommitted().end()), (std::vector<int32_t>{7}));
    // Committed reads the recorder that is used while no wrapper is set, so an empty list shows
    // that the unlock went to one place and not to both.
    EXPECT_TRUE(log.Committed().empty()) << "the stand-in heard nothing";
}
