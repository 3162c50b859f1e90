// The online page controllers as their pages see them: the classes the pages bind, the two
// names of the content list, the two kinds of password answer, the held password's wiping,
// the results pages' timer, the standings' stage browsing and the name each controller
// takes back when it goes.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "fsm/FSMTransitionHandler.h"
#include "game/flow/machine/MacroController.h"
#include "game/online/controllers/EventTimer.h"
#include "game/online/controllers/OL_BaseMatchParamsController.h"
#include "game/online/controllers/OL_BaseResultsController.h"
#include "game/online/controllers/OL_CreateMatchController.h"
#include "game/online/controllers/OL_FriendsListController.h"
#include "game/online/controllers/OL_LeaderboardBaseController.h"
#include "game/online/controllers/OL_LobbyController.h"
#include "game/online/controllers/OL_RallyStandingsController.h"
#include "game/online/controllers/OL_SearchResultController.h"
#include "game/online/controllers/OL_SectorsResultsController.h"
#include "game/online/controllers/OL_SpecialStageResultsController.h"
#include "game/online/controllers/OL_VotingController.h"
#include "game/online/models/OL_ProgressionTableControllerHelper.h"
#include "libs/genericlib/MetadataClass.h"
#include "libs/genericlib/MetadataProperty.h"
#include "libs/genericlib/MetadataQuery.h"
#include "libs/genericlib/MetadataRegistryContext.h"

namespace {

// The published controller's member at `path`, with the member that holds it.
void* ReadMember(ZUN::CXR_MetadataRegistryContext& registry, const char* path, const ZUN::Metadata::Property** member)
{
    MetadataQuery page(&registry);
    MetadataQuery root;
    // Anything but exactly one published controller gives null, so a null result may mean a
    // missing page as well as a missing member. The value comes back as a bare address: callers
    // check it for null before reading, and the property handed out through `member` tells which
    // type the address really has.
    if (!page.Select("Controller", root) || root.GetCount() != 1) return nullptr;
    return root.GetItemValue(path, 0, member);
}

// The path is relative to the controller. When no single controller is published the answer is
// -999, which no expectation here uses, so an unpublished page fails a check instead of passing as
// a plain 0.
int32_t ReadPageInt(ZUN::CXR_MetadataRegistryContext& registry, const char* path)
{
    MetadataQuery page(&registry);
    MetadataQuery root;
    if (!page.Select("Controller", root) || root.GetCount() != 1) return -999;
    return root.GetItemInt(path, 0);
}

// Unlike the two readers above, this one takes the path from the registry's root, so it must begin
// with "Controller/". Select's own answer is not looked at; only the number of items found counts.
size_t CountAt(ZUN::CXR_MetadataRegistryContext& registry, const char* path)
{
    MetadataQuery page(&registry);
    MetadataQuery found;
    page.Select(path, found);
    return found.GetCount();
}

DataView::Option MakeOption(int32_t value)
{
    DataView::Option option;
    option.Value = ZUN::GVariant::FromInt(value);
    option.SortIndex = value;
    return option;
}

// Counts what a timer tells.
struct Ears : IObject {
    // Only the event number is kept, in order of arrival. The sender and the third argument are
    // dropped, so the tests can check how often and what, but not who.
    std::vector<int32_t> events;
    void OnNotify(IObject*, int32_t event, uintptr_t) override { events.push_back(event); }
};

} // namespace

TEST(OnlinePageControllers, TheContentListAnswersUnderBothOfItsNames)
{
    ZUN::CXR_MetadataRegistryContext registry;
    // The second argument is the registry, and the page is published in it by the time the
    // constructor returns. Tests further down pass the receiver of fired labels as the third
    // argument and the owner with the page sequence as the fourth; null leaves that part out.
    OL_CreateMatchController page(nullptr, &registry, nullptr, nullptr);
    ASSERT_TRUE(page.IsPublished());
    // The options go in after the page was published, yet the queries below count both of them.
    // The binding therefore reads the controller's live list and not a copy taken at construction.
    page.GetDLCYesNoOptions().Option.PushBack(MakeOption(1));
    page.GetDLCYesNoOptions().Option.PushBack(MakeOption(0));
    EXPECT_EQ(CountAt(registry, "Controller/DLCYesNoOptions/Option"), 2u);
    EXPECT_EQ(CountAt(registry, "Controller/DLCCheckOptions/Option"), 2u);
    const ZUN::Metadata::Property* yesNo = nullptr;
    const ZUN::Metadata::Property* check = nullptr;
    void* a = ReadMember(registry, "DLCYesNoOptions", &yesNo);
    void* b = ReadMember(registry, "DLCCheckOptions", &check);
    // This check has to come before the comparison, because two failed reads would both be null
    // and would compare as equal.
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b) << "one list, two names";
    EXPECT_EQ(a, static_cast<void*>(&page.GetDLCYesNoOptions()));
    // The chosen values beside them.
    page.SetGameMode(103);
    page.SetDLCMask(5);
    EXPECT_EQ(ReadPageInt(registry, "GameMode"), 103);
    EXPECT_EQ(ReadPageInt(registry, "DLCMask"), 5);
}

TEST(OnlinePageControllers, VisibleRowsAreHeldToTheSevenThePageLaysOut)
{
    OL_BaseMatchParamsController page(nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(page.IsPublished()) << "no registry, nothing published";
    // Nine rows are offered and the first seven are kept: 4, 3, 2, 1, 0, 5, 6. Index 6 therefore
    // holds 6, the values 7 and 8 are dropped, and index 7 lies past the end and answers -1.
    const int32_t rows[9] = {4, 3, 2, 1, 0, 5, 6, 7, 8};
    page.SetVisibleOptions(rows, 9);
    EXPECT_EQ(page.GetVisibleOptionCount(), 7);
    EXPECT_EQ(page.GetVisibleOption(6), 6);
    EXPECT_EQ(page.GetVisibleOption(7), -1);
    // A negative count is taken as zero, and it still replaces the earlier rows: index 0 held 4
    // and now answers -1.
    page.SetVisibleOptions(rows, -3);
    EXPECT_EQ(page.GetVisibleOptionCount(), 0);
    EXPECT_EQ(page.GetVisibleOption(0), -1);
}

TEST(OnlinePageControllers, TheVoteAndTheProgressionRowsAreBoundUnderTheirPageNames)
{
    // The bound name is a text of its own and need not match the C++ type: OL_VotingController is
    // bound as "VotingController" and StatsCategory as "Stats". Renaming a type must leave these
    // texts alone.
    struct Case {
        ZUN::Metadata::Class* cls;
        const char* name;
        const char* member;
    } cases[] = {
        {OL_VotingController::GetMetaClass(), "VotingController", "Winner"},
        {OL_ProgressionTableControllerHelper::StatsCategory::GetMetaClass(), "Stats", "Percentage"},
        {OL_BaseMatchParamsController::GetMetaClass(), "OL_BaseMatchParamsController", "DLCCheckOptions"},
        {OL_RallyStandingsController::GetMetaClass(), "OL_RallyStandingsController", "DoRefresh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.cls, nullptr);
        EXPECT_STREQ(c.cls->GetName(), c.name);
        EXPECT_NE(c.cls->FindProperty(c.member), nullptr);
    }
}

TEST(OnlinePageControllers, TheVoteShowsOnlyAWinnerThatWasACandidate)
{
    ZUN::CXR_MetadataRegistryContext registry;
    OL_VotingController vote(nullptr, &registry, nullptr, nullptr);
    DataView::StageList stages;
    stages.Stage.PushBack(DataView::Stage{});
    stages.Stage.PushBack(DataView::Stage{});
    vote.StartVote(3, stages, DataView::RallyList{}, 1, 0);
    EXPECT_EQ(ReadPageInt(registry, "VotingSession"), 3);
    EXPECT_EQ(CountAt(registry, "Controller/Stages/Stage"), 2u);
    EXPECT_EQ(ReadPageInt(registry, "TriggerVoting"), 1);
    // Winners are counted from zero, so two stages allow 0 and 1. The 2 is refused, and the winner
    // stays at kNoWinner rather than at the nearest candidate.
    vote.ShowVoteWinner(2);
    EXPECT_FALSE(vote.IsWinnerShown()) << "only two candidates";
    EXPECT_EQ(vote.GetWinner(), OL_VotingController::kNoWinner);
    vote.ShowVoteWinner(1);
    EXPECT_EQ(ReadPageInt(registry, "Winner"), 1);
    EXPECT_EQ(ReadPageInt(registry, "ShowWinner"), 1);
    // The next vote forgets the winner.
    vote.StartVote(4, stages, DataView::RallyList{}, 0, 0);
    EXPECT_FALSE(vote.IsWinnerShown());
}

TEST(OnlinePageControllers, ThePasswordAnswerIsANumberOnTheFriendsPageAndHeldTextOnTheSearchPage)
{
    // Each page gets a registry of its own because both publish under the name "Controller", and
    // in a shared one the later page would take that name from the earlier.
    ZUN::CXR_MetadataRegistryContext friendsRegistry;
    OL_FriendsListController friends(nullptr, &friendsRegistry, nullptr, nullptr);
    friends.SetPasswordAnswer(0x1122334455667788ull, true);
    const ZUN::Metadata::Property* member = nullptr;
    auto* number = static_cast<uint64_t*>(ReadMember(friendsRegistry, "PasswordResponse", &member));
    ASSERT_NE(number, nullptr);
    ASSERT_NE(member, nullptr);
    // This kind is what makes the cast to a 64-bit number right. The test value fills all eight
    // bytes, so an answer cut to 32 bits would read 0x55667788 and fail the next check.
    EXPECT_EQ(member->eType, ZUN::Metadata::kTypeHash64);
    EXPECT_EQ(*number, 0x1122334455667788ull);

    ZUN::CXR_MetadataRegistryContext searchRegistry;
    OL_SearchResultController search(nullptr, &searchRegistry, nullptr, nullptr);
    ASSERT_TRUE(search.SetPasswordResponse(u"rally42"));
    // Cleared so that a failed second read cannot pass the null check below with the property left
    // over from the friends page.
    member = nullptr;
    auto* text = static_cast<const char16_t*>(ReadMember(searchRegistry, "PasswordResponse", &member));
    ASSERT_NE(text, nullptr);
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->eType, ZUN::Metadata::kTypeWString);
    // The 128 units are room for 127 characters and the closing zero, which the string built from
    // the bare pointer below needs in order to stop. The next test tries both sides of this limit.
    EXPECT_EQ(member->iCardinality, 128);
    EXPECT_EQ(std::u16string(text), u"rally42");
    EXPECT_EQ(ReadPageInt(searchRegistry, "PasswordResult"), 1);
}

TEST(OnlinePageControllers, AHeldPasswordIsWipedAfterUseAndATooLongOneIsRefusedWhole)
{
    OL_SearchResultController search(nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(search.SetPasswordResponse(u"secret"));
    // Wiping takes back the result flag together with the text, so the page cannot go on showing
    // an answer that is no longer held.
    search.WipePasswordResponse();
    EXPECT_TRUE(search.GetPasswordResponse().empty());
    EXPECT_FALSE(search.GetPasswordResult());

    // The longest text that fits: 127 characters plus the closing zero fill the 128 units exactly.
    const std::u16string longest(127, u'x');
    EXPECT_TRUE(search.SetPasswordResponse(longest));
    EXPECT_EQ(search.GetPasswordResponse(), longest);
    const std::u16string tooLong(128, u'y');
    // One character too many is not cut to fit, since a shortened password would be a different
    // password. The refusal also empties the 127 characters accepted just before and clears the
    // result.
    EXPECT_FALSE(search.SetPasswordResponse(tooLong));
    EXPECT_TRUE(search.GetPasswordResponse().empty()) << "nothing of the refused one, nothing of the one before";
    EXPECT_FALSE(search.GetPasswordResult());
}

TEST(OnlinePageControllers, TheInformationRowMustBeAFoundMatch)
{
    OL_SearchResultController search(nullptr, nullptr, nullptr, nullptr);
    // With no matches found even index 0 is out of range. After one row is added 0 is the only
    // valid index, and the refused 1 and -1 leave the last accepted index in place.
    EXPECT_FALSE(search.SetInfoIndex(0));
    search.GetSearchResults().Results.Match.PushBack(DataView::OLSearchResultsRow{});
    EXPECT_TRUE(search.SetInfoIndex(0));
    EXPECT_FALSE(search.SetInfoIndex(1));
    EXPECT_FALSE(search.SetInfoIndex(-1));
    EXPECT_EQ(search.GetInfoIndex(), 0);
}

TEST(OnlinePageControllers, ProgressionRowsFromTheServiceAreHeldToTheirRanges)
{
    OL_ProgressionTableControllerHelper table;
    // Negative points and levels are raised to 0 and the share is held between 0 and 1, so {-5,
    // -1, 1.5} becomes {0, 0, 1.0}. Not-a-number needs its own row: it compares false with both
    // limits, so a clamp made only of comparisons could let it through. It must come out as 0.
    struct Case {
        int32_t points, level;
        float share;
        int32_t wantPoints, wantLevel;
        float wantShare;
    } cases[] = {
        {120, 3, 0.25f, 120, 3, 0.25f},
        {-5, -1, 1.5f, 0, 0, 1.0f},
        {7, 1, -0.5f, 7, 1, 0.0f},
        {7, 1, std::numeric_limits<float>::quiet_NaN(), 7, 1, 0.0f},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // The rows are filled in order from 0 to 3, which is why the count afterwards is 4 and
        // index 4 answers null.
        ASSERT_TRUE(table.SetCategory(i, c.points, c.level, c.share));
        const auto* row = table.GetCategory(i);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->Points, c.wantPoints) << i;
        EXPECT_EQ(row->LevelNum, c.wantLevel) << i;
        EXPECT_FLOAT_EQ(row->Percentage, c.wantShare) << i;
    }
    EXPECT_EQ(table.GetCategoryCount(), std::size(cases));
    EXPECT_EQ(table.GetCategory(std::size(cases)), nullptr);
}

TEST(OnlinePageControllers, AnArmedTimerTellsOnceWhenItsTimeHasPassed)
{
    EventTimer timer;
    Ears ears;
    timer.AddObserver(&ears);
    timer.Update();
    EXPECT_TRUE(ears.events.empty()) << "not armed at construction";
    timer.Arm(60000);
    timer.Update();
    EXPECT_TRUE(ears.events.empty()) << "a minute has not passed";
    EXPECT_TRUE(timer.IsArmed());
    // Arming again replaces the minute still running. A wait of 0 is over at the next Update,
    // which tells the observer and disarms the timer, so the second Update adds nothing and one
    // event is recorded.
    timer.Arm(0);
    timer.Update();
    timer.Update();
    EXPECT_EQ(ears.events, std::vector<int32_t>{EventTimer::kEventElapsed});
    EXPECT_FALSE(timer.IsArmed());
    timer.Arm(0);
    timer.Disarm();
    timer.Update();
    EXPECT_EQ(ears.events.size(), 1u) << "disarmed before its time";
    // The observer is declared after the timer and is destroyed first, so it is taken off while
    // both still exist.
    timer.RemoveObserver(&ears);
}

TEST(OnlinePageControllers, AResultsPageHearsItsOwnTimerOnItsFrame)
{
    struct Labels : IFSMTransitionHandler {
        std::vector<std::string> fired;
        int32_t FireLabel(const char* label) override
        {
            fired.emplace_back(label);
            return 1;
        }
        void ExitDialogState(const char*) override {}
    } labels;
    OL_BaseResultsController results(nullptr, nullptr, &labels, nullptr);
    results.SetOnlineManager(nullptr);
    results.Update(0.0f);
    EXPECT_TRUE(labels.fired.empty());
    // The page's Update drives its timer, the timer notifies the page, and the page fires
    // "PROCEED" at its transition handler. The second Update finds the timer spent, so one label
    // is recorded.
    results.GetTimer().Arm(0);
    results.Update(0.0f);
    results.Update(0.0f);
    EXPECT_EQ(labels.fired, std::vector<std::string>{"PROCEED"}) << "the count-down's end proceeds once";
    // Another object's event 0 is not the timer's.
    EventTimer other;
    results.OnNotify(&other, EventTimer::kEventElapsed, 0);
    EXPECT_EQ(labels.fired.size(), 1u);
}

namespace {

// An owner whose page sequence records what it hears.
constexpr ZUN::TypeDescriptor kSequenceRecorderType{"SequenceRecorder", &ZUN::kIViewSequenceModuleTypeDescriptor};

// Events arrive as ids and not as text, so their 64-bit values are stored and later compared with
// an id made from the same text. The type descriptor names the page sequence's type as its parent,
// which marks this recorder as a module of that kind.
struct SequenceRecorder : ISequenceModule {
    std::vector<uint64_t> heard;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kSequenceRecorderType; }
    void OnSequenceEvent(const ZUN::CObjectId& event) override { heard.push_back(event.Get64()); }
};

} // namespace

TEST(OnlinePageControllers, StagesAreBrowsedWithinTheRallyAndOnlyAMoveRefreshes)
{
    CMacroController owner;
    SequenceRecorder sequence;
    ASSERT_TRUE(owner.RegisterModule(&sequence));
    ZUN::CXR_MetadataRegistryContext registry;
    // Declared last so that it is destroyed first, while the registry it is published in and its
    // owner still exist.
    OL_RallyStandingsController standings(nullptr, &registry, nullptr, &owner);
    standings.GetStandings().StagesCount = 3;
    // With three stages the index runs from 0 to 2 and does not wrap. Left at 0 and right at 2
    // change neither the stage nor the refresh count; the three real moves, to 1, to 2 and back to
    // 1, bring the count to 3.
    struct Step {
        const char* event;
        int32_t stage;
        int32_t refreshes;
    } steps[] = {
        {"SELECT_STAGE_LEFT", 0, 0},  {"SELECT_STAGE_RIGHT", 1, 1}, {"SELECT_STAGE_RIGHT", 2, 2},
        {"SELECT_STAGE_RIGHT", 2, 2}, {"SELECT_STAGE_LEFT", 1, 3},  {"OTHER", 1, 3},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.event);
        standings.HandleEvent(s.event, ZUN::GVariant());
        EXPECT_EQ(ReadPageInt(registry, "Standings/SelectedStage"), s.stage);
        EXPECT_EQ(standings.GetRefreshCount(), s.refreshes);
    }
    // Six steps give six recorded events: the two moves stopped at the ends and the unknown
    // "OTHER" are passed on as well, although they refresh nothing.
    EXPECT_EQ(sequence.heard.size(), std::size(steps)) << "every event reaches the page sequence";
    EXPECT_EQ(sequence.heard.back(), ZUN::CObjectId("OTHER").Get64());
    EXPECT_FALSE(standings.SelectStage(3));
    EXPECT_FALSE(standings.SelectStage(-1));
}

TEST(OnlinePageControllers, AControllerTakesItsNameBackOnlyWhileTheNameIsStillItsOwn)
{
    ZUN::CXR_MetadataRegistryContext registry;
    {
        OL_FriendsListController friends(nullptr, &registry, nullptr, nullptr);
        EXPECT_EQ(registry.Find("Controller")->pObject, static_cast<void*>(&friends));
    }
    // The inner scope has ended the page, so its entry must be gone too; one left behind would
    // point at a destroyed object.
    EXPECT_EQ(registry.Find("Controller"), nullptr);
    // An older page going after a newer one took the name leaves the newer one bound.
    auto* older = new OL_VotingController(nullptr, &registry, nullptr, nullptr);
    OL_SearchResultController newer(nullptr, &registry, nullptr, nullptr);
    // The older page lives on the heap so that it can go first. As two locals they would be
    // destroyed in reverse order, newer first, and this case would not arise.
    delete older;
    ASSERT_NE(registry.Find("Controller"), nullptr);
    EXPECT_EQ(registry.Find("Controller")->pObject, static_cast<void*>(&newer));
}

TEST(OnlinePageControllers, EachResultsPageReadsGoingOnAndRematchFromItsProceedState)
{
    ZUN::CXR_MetadataRegistryContext stageRegistry;
    OL_SpecialStageResultsController stage(nullptr, &stageRegistry, nullptr, nullptr);
    ZUN::CXR_MetadataRegistryContext sectorsRegistry;
    OL_SectorsResultsController sectors(nullptr, &sectorsRegistry, nullptr, nullptr);
    // Both members are references, so the flags set in the loop land in the controllers' own state
    // and are read back through each page's registry.
    struct Page {
        ZUN::CXR_MetadataRegistryContext& registry;
        ResultsProceedState& state;
    } pages[] = {{stageRegistry, stage.GetProceedState()}, {sectorsRegistry, sectors.GetProceedState()}};
    for (Page& page : pages) {
        EXPECT_EQ(ReadPageInt(page.registry, "CanProceed"), 0);
        page.state.m_bCanRematch = true;
        EXPECT_EQ(ReadPageInt(page.registry, "CanRematch"), 1);
        // The two flags are independent: allowing a rematch does not by itself allow going on.
        EXPECT_EQ(ReadPageInt(page.registry, "CanProceed"), 0);
        page.state.m_bCanProceed = true;
        EXPECT_EQ(ReadPageInt(page.registry, "CanProceed"), 1);
    }
    // Both are results pages hearing their own timer.
    EXPECT_TRUE(stage.GetTypeDescriptor()->IsA(OL_BaseResultsController::kType));
    // This page was built without a transition handler, and its timer is still spent when the time
    // is up.
    stage.GetTimer().Arm(0);
    stage.Update(0.0f);
    EXPECT_FALSE(stage.GetTimer().IsArmed()) << "heard and spent on its frame";
}

TEST(OnlinePageControllers, MembersHaveTheKindsThePagesRead)
{
    // A reader gets only an address and this type code, so a wrong kind would make it read the
    // same bytes as another type. P2Logo is the one row bound through a pointer.
    struct Case {
        ZUN::Metadata::Class* cls;
        const char* member;
        ZUN::Metadata::PropertyTypeCode kind;
        bool pointer;
    } cases[] = {
        // The lobby's picture names are narrow texts (the string type).
        {OL_LobbyController::GetMetaClass(), "CategoryIcon", ZUN::Metadata::kTypeStruct, false},
        {OL_LobbyController::GetMetaClass(), "StageNumber", ZUN::Metadata::kTypeShort, false},
        {OL_LobbyController::GetMetaClass(), "NumberOfPlayers", ZUN::Metadata::kTypeInteger, false},
        {OL_VotingController::GetMetaClass(), "Winner", ZUN::Metadata::kTypeByte, false},
        {OL_ProgressionTableControllerHelper::StatsCategory::GetMetaClass(), "Percentage", ZUN::Metadata::kTypeFloat,
         false},
        {OL_SpecialStageResultsController::GetMetaClass(), "P2Logo", ZUN::Metadata::kTypeWString, true},
        {OL_BaseMatchParamsController::GetMetaClass(), "VisibleOptions", ZUN::Metadata::kTypeInteger, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        ASSERT_NE(c.cls, nullptr);
        const ZUN::Metadata::Property* p = c.cls->FindProperty(c.member);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->eType, c.kind);
        EXPECT_EQ(p->bPointer, c.pointer);
    }
    // The same seven that SetVisibleOptions holds its rows to; the two must change together. The
    // property is used without a null check because the loop above would already have ended the
    // test if it were missing.
    EXPECT_EQ(OL_BaseMatchParamsController::GetMetaClass()->FindProperty("VisibleOptions")->iCardinality, 7);
    const ZUN::Metadata::Property* lock = OL_LeaderboardBaseController::GetMetaClass()->FindProperty("StageLockId");
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->eType, ZUN::Metadata::kTypeStruct);
}
