// The containers' shared protocol, driven as a game mode drives it: the state machine,
// the hand-over of children from the pool, the end of races, aborts and resets, and the
// pool and factory themselves.
#include "game/gamedata/containers/EventContainer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ContainerTestSupport.h"
#include "TestContainers.h"
#include "game/gamedata/containers/CareerEventContainer.h"
#include "game/gamedata/containers/PowerStageContainer.h"
#include "game/gamedata/containers/RallyContainer.h"
#include "game/gamedata/containers/SingleStageContainer.h"
#include "game/gamedata/containers/TournamentContainer.h"
#include "game/gamedata/history/EventHistoryItems.h"
#include "libs/savesystem/tests/ExpectedImage.h"

using namespace containerstest;
using GameData::EventContainer;
using GameData::EventPool;

namespace {

// A pool with two test composites and two test leaves; the root is one of the composites.
class ContainerChain : public SampleGame {
protected:
    // The test types are registered before the pool is filled, because a pool asked for a class
    // the factory cannot create holds null items and lends nothing. Taking one composite as the
    // root leaves one composite and two leaves, enough for a chain of three.
    void SetUp() override
    {
        SampleGame::SetUp();
        RegisterTestContainers();
        pool.AddContainers(kTestCompositeType.GetId(), 2);
        pool.AddContainers(kTestLeafType.GetId(), 2);
        root = static_cast<TestComposite*>(pool.Acquire(kTestCompositeType));
        ASSERT_NE(root, nullptr);
        Wire(*root);
        // Wire does not set the pool, and without it the root has nowhere to borrow its children
        // from.
        root->SetPool(&pool);
        // The log is shared by the test containers, so it is emptied to leave nothing from the
        // set-up in the comparisons that follow.
        HookLog().clear();
    }
    // Whether the pool lends the container out now.
    bool IsLent(const EventContainer* c) const
    {
        // The list is found by the container's exact class, which must be one this pool holds: the
        // result is used without a null check.
        const EventPool::EventContainerItemList* list = pool.FindList(c->GetTypeDescriptor().GetId());
        for (const EventPool::EventContainerItem& item : list->Events)
            if (item.Container == c) return item.Used;
        // A container that is not in its class's list counts as not lent.
        return false;
    }
    // A container that went back to the pool has no links, not even to the pool, and both event
    // numbers are -1, meaning none. The text names the container in a failure, since several are
    // checked in one test.
    static void ExpectReset(const EventContainer* c, const char* what)
    {
        EXPECT_EQ(c->GetCurrentState(), GameData::FSM_IDLE) << what;
        EXPECT_EQ(c->GetPreviousState(), GameData::FSM_IDLE) << what;
        EXPECT_EQ(c->GetNextState(), GameData::FSM_IDLE) << what;
        EXPECT_EQ(c->GetCurrentEvent(), -1) << what;
        EXPECT_EQ(c->GetNextEvent(), -1) << what;
        EXPECT_EQ(c->GetParentEvent(), nullptr) << what;
        EXPECT_EQ(c->GetEventInProgress(), nullptr) << what;
        EXPECT_EQ(c->GetEventEnded(), nullptr) << what;
        EXPECT_EQ(c->GetResults(), nullptr) << what;
        EXPECT_EQ(c->GetPool(), nullptr) << what;
        EXPECT_FALSE(c->IsEnded()) << what;
    }

    // The root and its children belong to this pool, so a test gives them back with Release and
    // does not delete them.
    EventPool pool;
    TestComposite* root = nullptr;
    // StartNextRace fills this with the address of the leaf's own descriptor, so it is of use
    // while that leaf is lent and is not owned here.
    GameData::RaceEvent* race = nullptr;
};

} // namespace

// The cases share the fixture's pool and root, and the loop at the end swaps the root for a reset
// one after each. A failed ASSERT inside a case leaves just that case's function, so the later
// ones still run.
TEST_F(ContainerChain, EdgeCasesOfTheStateMachine)
{
    struct Case {
        const char* name;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"a fresh composite answers -1, then its first child's race",
         [&] {
             // The first call takes the root from FSM_IDLE to FSM_MAIN and plans its children
             // without borrowing one, hence no race yet. The second call borrows child 0 and, as
             // it is a leaf, makes its race ready in the same call.
             EXPECT_EQ(root->StartNextRace(&race), EventContainer::kNoRace);
             EXPECT_EQ(root->GetCurrentState(), GameData::FSM_MAIN);
             EXPECT_EQ(root->GetNextEvent(), 0);
             EXPECT_NE(root->GetHistory().GetSlot(0), nullptr) << "the child events are planned";
             EXPECT_EQ(HookLog(), (std::vector<std::string>{"Composite.OnBegin", "Composite.OnMainEntered"}));
             EXPECT_EQ(root->StartNextRace(&race), EventContainer::kRaceReady);
             EXPECT_EQ(root->GetCurrentState(), GameData::FSM_EVENT);
             EXPECT_EQ(root->GetCurrentEvent(), 0);
             auto* leaf = static_cast<TestLeaf*>(root->GetEventInProgress());
             ASSERT_NE(leaf, nullptr);
             // The addresses are compared: the caller works on the leaf's descriptor itself, not
             // on a copy.
             EXPECT_EQ(race, &leaf->GetRaceDescriptor());
             EXPECT_EQ(leaf->GetParentEvent(), root);
             // The child writes into the results of the history item planned for it, so they stay
             // with the parent after the child goes back to the pool.
             EXPECT_EQ(leaf->GetResults(), &root->GetHistory().GetSlot(0)->GetResults()) << "the item's results";
             EXPECT_EQ(leaf->GetPlayerChoice(), &choice);
             EXPECT_EQ(leaf->GetPool(), &pool);
             EXPECT_EQ(race->m_pPlayerChoice, &choice) << "the hooks copy into the descriptor";
             EXPECT_EQ(race->m_pRaceOptions, &raceOptions);
         }},
        {"EndRace in FSM_IDLE answers -1 and runs no hook",
         [&] {
             EXPECT_EQ(root->EndRace(), -1);
             EXPECT_EQ(root->GetCurrentState(), GameData::FSM_IDLE);
             EXPECT_TRUE(HookLog().empty());
         }},
        {"three EndRace after the last child: the child parks, the composite ends, the child goes back",
         [&] {
             // ChildCount is left alone, which gives a single child. The three EndRace calls then
             // do three different things: park the child, end the root, and return the child.
             root->StartNextRace(&race);
             root->StartNextRace(&race);
             EventContainer* leaf = root->GetEventInProgress();
             // The ended leaf moves from in progress to ended and stays lent, so it can still be
             // read through GetEventEnded.
             EXPECT_EQ(root->EndRace(), EventContainer::kRaceEndProcessed);
             EXPECT_EQ(root->GetCurrentState(), GameData::FSM_MAIN);
             EXPECT_EQ(root->GetEventEnded(), leaf);
             EXPECT_EQ(leaf->GetCurrentState(), GameData::FSM_END);
             EXPECT_FALSE(root->IsEnded());
             // With no next event the root goes from FSM_MAIN to FSM_END, while the parked leaf is
             // left where it is.
             EXPECT_EQ(root->EndRace(), EventContainer::kRaceEndProcessed);
             EXPECT_TRUE(root->IsEnded());
             EXPECT_EQ(root->GetCurrentState(), GameData::FSM_END);
             EXPECT_EQ(root->GetEventEnded(), leaf) << "still parked";
             EXPECT_TRUE(IsLent(leaf));
             // The last call hands the leaf back, and the pool gets it reset. OnEnd is the last
             // hook in the log.
             EXPECT_EQ(root->EndRace(), EventContainer::kRaceEndProcessed);
             EXPECT_EQ(root->GetEventEnded(), nullptr);
             EXPECT_FALSE(IsLent(leaf));
             ExpectReset(leaf, "the returned child");
             EXPECT_EQ(HookLog().back(), "Composite.OnEnd");
         }},
        {"\"NextEvent\" -1 answers -1 unchanged but still returns the ended child",
         [&] {
             root->StartNextRace(&race);
             root->StartNextRace(&race);
             EventContainer* leaf = root->GetEventInProgress();
             root->EndRace();
             ASSERT_EQ(root->GetNextEvent(), -1);
             // Nothing is left to start, so the state and the current event number stay as they
             // were. The parked child is still returned, because that step does not depend on
             // there being a next one.
             EXPECT_EQ(root->StartNextRace(&race), EventContainer::kNoRace);
             EXPECT_EQ(root->GetCurrentState(), GameData::FSM_MAIN);
             EXPECT_EQ(root->GetCurrentEvent(), 0);
             EXPECT_EQ(root->GetEventEnded(), nullptr);
             EXPECT_FALSE(IsLent(leaf));
         }},
        {"two children run one after the other; EndRace between them answers -1",
         [&] {
             // The number is set before the first StartNextRace, since that call plans the
             // children.
             root->ChildCount = 2;
             root->StartNextRace(&race);
             root->StartNextRace(&race);
             EventContainer* first = root->GetEventInProgress();
             EXPECT_EQ(root->EndRace(), EventContainer::kRaceEndProcessed);
             // With another child still to come, EndRace has no ended composite to handle and
             // answers -1; the next StartNextRace carries on.
             EXPECT_EQ(root->EndRace(), -1) << "not the last child";
             EXPECT_EQ(root->StartNextRace(&race), EventContainer::kRaceReady);
             EXPECT_EQ(root->GetCurrentEvent(), 1);
             // The pool holds two leaves, yet the same one comes again: it is returned before the
             // next child is borrowed, and the pool lends the first free item.
             EXPECT_EQ(root->GetEventInProgress(), first) << "the first child went back and was lent again";
             EXPECT_EQ(first->GetResults(), &root->GetHistory().GetSlot(1)->GetResults());
         }},
        {"Abort of a chain releases both children reset and skips OnEnd",
         [&] {
             // With a composite as its child the root heads a chain of three: root, middle
             // composite, leaf. Getting to the race takes three calls, one to begin the root, one
             // to borrow and begin the middle, and one to borrow the leaf.
             root->ChildType = &kTestCompositeType;
             root->StartNextRace(&race);
             EXPECT_EQ(root->StartNextRace(&race), EventContainer::kNoRace) << "the middle composite begins";
             EXPECT_EQ(root->StartNextRace(&race), EventContainer::kRaceReady);
             EventContainer* middle = root->GetEventInProgress();
             EventContainer* leaf = middle->GetEventInProgress();
             ASSERT_NE(leaf, nullptr);
             // The question names a base type that is no container's exact type in this chain, so
             // a derived container has to satisfy it.
             EXPECT_TRUE(root->ContainsEventOfType(GameData::kRaceEventContainerType));
             EXPECT_EQ(root->FindInChain(kTestLeafType), leaf);
             // Emptied here so that the loop below sees just the hooks Abort runs.
             HookLog().clear();
             root->Abort();
             EXPECT_EQ(root->GetCurrentState(), GameData::FSM_END);
             EXPECT_EQ(root->GetEventInProgress(), nullptr);
             EXPECT_FALSE(IsLent(middle));
             EXPECT_FALSE(IsLent(leaf));
             ExpectReset(middle, "the middle composite");
             ExpectReset(leaf, "the leaf");
             for (const std::string& hook : HookLog()) EXPECT_NE(hook, "Composite.OnEnd");
         }},
        {"the behaviour chain runs from the outermost event to the leaf",
         [&] {
             root->ChildType = &kTestCompositeType;
             root->StartNextRace(&race);
             root->StartNextRace(&race);
             ASSERT_EQ(root->StartNextRace(&race), EventContainer::kRaceReady);
             HookLog().clear();
             // One event sent to the descriptor runs down the linked behaviours. The two composite
             // entries are the root's and the middle's, in that order, before the leaf's.
             race->OnRaceEvent(GameData::RaceEvent::kRaceEnd, nullptr, 0);
             EXPECT_EQ(HookLog(), (std::vector<std::string>{"Composite.OnRaceEnd", "Composite.OnRaceEnd", "Leaf.OnRaceEnd"}));
             EXPECT_EQ(race->m_pFirstBehaviour, root->GetRaceBehaviour());
             // The root's behaviour is the head of the list, so nothing may stand before it.
             EXPECT_EQ(race->m_pFirstBehaviour->m_pPrevious, nullptr);
         }},
        {"a child the pool cannot lend answers -1 and changes nothing",
         [&] {
             // Borrowing both leaves leaves the pool without one to lend when the root asks for
             // its child.
             EventContainer* a = pool.Acquire(kTestLeafType);
             EventContainer* b = pool.Acquire(kTestLeafType);
             ASSERT_NE(b, nullptr);
             root->StartNextRace(&race);
             EXPECT_EQ(root->StartNextRace(&race), EventContainer::kNoRace);
             // The refusal leaves the root in FSM_MAIN with no current event, so the same call can
             // simply be made again once a leaf has been returned.
             EXPECT_EQ(root->GetCurrentState(), GameData::FSM_MAIN);
             EXPECT_EQ(root->GetCurrentEvent(), -1);
             EXPECT_EQ(root->GetEventInProgress(), nullptr);
             pool.Release(a);
             pool.Release(b);
             EXPECT_EQ(root->StartNextRace(&race), EventContainer::kRaceReady) << "once one is free";
         }},
        {"an exhausted history row leaves a slot empty: -1, nothing changed",
         [&] {
             // Planning as many children as there are slots makes sure that slot 0 starts with an
             // item.
             root->ChildCount = TestComposite::kSlots;
             root->StartNextRace(&race);
             // Every item of the row is handed out; the slot planned next loses its item.
             while (root->GetHistory().SetHistoryItem(1, kTestCompositeType.GetId())) {
             }
             // With the row used up this call finds no item, and slot 0 loses the one it had. The
             // root then has a next event number but no results to give a child.
             root->GetHistory().SetHistoryItem(0, kTestCompositeType.GetId());
             EXPECT_EQ(root->GetHistory().GetSlot(0), nullptr);
             EXPECT_EQ(root->StartNextRace(&race), EventContainer::kNoRace);
             EXPECT_EQ(root->GetCurrentEvent(), -1);
             EXPECT_EQ(root->GetCurrentState(), GameData::FSM_MAIN);
         }},
        {"a released container comes back reset to its next borrower",
         [&] {
             root->StartNextRace(&race);
             root->StartNextRace(&race);
             EventContainer* leaf = root->GetEventInProgress();
             root->EndRace();
             root->EndRace();
             root->EndRace();
             // After three EndRace calls the leaf is free again. Being the first free item of its
             // class, it is the one lent out next.
             EventContainer* again = pool.Acquire(kTestLeafType);
             EXPECT_EQ(again, leaf) << "the first free item";
             ExpectReset(again, "the borrowed container");
             // The race descriptor inside the leaf is reset as well; a seed left over from the
             // earlier race would show here.
             EXPECT_EQ(static_cast<TestLeaf*>(again)->GetRaceDescriptor().m_iSeed, -1);
             pool.Release(again);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HookLog().clear();
        c.run();
        // The next case starts from a fresh root.
        pool.Release(root);
        // Some cases stop in the middle of a race, and releasing the root also gives back the
        // children it still holds. The reset drops its links and pool too, so both are set again
        // below.
        root = static_cast<TestComposite*>(pool.Acquire(kTestCompositeType));
        ASSERT_NE(root, nullptr);
        Wire(*root);
        root->SetPool(&pool);
    }
}

// The lookups answer from different ends of the chain: the history comes from the deepest match,
// while the current event and the results come from the first match below the top, the root
// included.
TEST_F(ContainerChain, TheHistoryAndResultsOfAClassAreFoundAlongTheChain)
{
    root->ChildType = &kTestCompositeType;
    root->StartNextRace(&race);
    root->StartNextRace(&race);
    root->StartNextRace(&race);
    EventContainer* middle = root->GetEventInProgress();
    ZUN::CGrowableArray<GameData::EventHistoryItem*> items;
    // Both composites match. The slots returned are the middle's, which the pointer comparison
    // below tells apart from the root's.
    EXPECT_TRUE(root->GetHistoryOfType(kTestCompositeType, items));
    ASSERT_EQ(items.Count(), size_t(TestComposite::kSlots)) << "the deepest composite's slots";
    EXPECT_EQ(items[0], middle->GetHistory().GetSlot(0));
    EXPECT_FALSE(root->GetHistoryOfType(GameData::kRallyContainerType, items));
    EXPECT_EQ(root->GetCurrentEventOf(kTestCompositeType), 0) << "the first composite's";
    // A class in the chain without children and a class that is not in the chain both give -1, so
    // the answer alone does not tell them apart.
    EXPECT_EQ(root->GetCurrentEventOf(kTestLeafType), -1) << "a leaf runs no child";
    EXPECT_EQ(root->GetCurrentEventOf(GameData::kRallyContainerType), -1);
    EXPECT_EQ(root->GetResultsOf(kTestCompositeType), &results) << "the first from the top";

    EventContainer* leaf = middle->GetEventInProgress();
    // The call on the root reaches the bottom of the chain: the leaf is parked in the middle
    // composite, which is still the root's event in progress.
    root->EndRace();
    EXPECT_EQ(root->FindEndedOf(kTestLeafType), leaf) << "parked in the middle composite";
    EXPECT_EQ(root->FindEndedOf(kTestCompositeType), nullptr) << "the middle composite has not ended";
    // The middle has no further child, so this second call ends it and parks it in the root, one
    // level higher than the leaf before.
    root->EndRace();
    EXPECT_EQ(root->FindEndedOf(kTestCompositeType), middle);
}

TEST_F(ContainerChain, ALoadRebindsTheChainAndAnInterruptedRaceIsPreparedAgain)
{
    root->StartNextRace(&race);
    root->StartNextRace(&race);
    auto* leaf = static_cast<TestLeaf*>(root->GetEventInProgress());
    // These are different objects from the fixture's, so a pointer that was not rebound would
    // still show the old address.
    GameData::RaceOptions loadedRaceOptions;
    GameData::Options loadedOptions;
    HookLog().clear();
    root->RebindAfterLoad(&loadedRaceOptions, &loadedOptions);
    EXPECT_EQ(leaf->GetRaceOptions(), &loadedRaceOptions);
    EXPECT_EQ(leaf->GetRaceDescriptor().m_pOptions, &loadedOptions);
    // A race cannot go on from the middle after a load, so the leaf returns to FSM_IDLE while the
    // root keeps its place in FSM_EVENT with the same child.
    EXPECT_EQ(leaf->GetCurrentState(), GameData::FSM_IDLE) << "the leaf in FSM_MAIN falls back";
    EXPECT_EQ(root->GetCurrentState(), GameData::FSM_EVENT);
    EXPECT_EQ(root->StartNextRace(&race), EventContainer::kRaceReady);
    // The root does not borrow or begin again: the leaf's two hooks are the whole log, so the race
    // is prepared anew in the container that was already lent.
    EXPECT_EQ(HookLog(), (std::vector<std::string>{"Leaf.OnBegin", "Leaf.OnMainEntered"}));
}

// The start of the saved image is built by hand and compared byte for byte, which pins down the
// order of the links and the numbering of the objects they point to.
TEST_F(ContainerChain, AContainerStoresItsLinksAsTheIdsOfTheObjectsTheyName)
{
    root->StartNextRace(&race);
    root->StartNextRace(&race);
    ASSERT_NE(root->GetEventInProgress(), nullptr);
    TreeStream stream;
    const std::vector<uint8_t> bytes = stream.Save({{"Root", EventContainer::GetMetaClass(), root}});
    // The root is object 1; each link is a count of one and an id, new ids given in the
    // order the links name their objects: the child 2, the results 3, the pool 4, the
    // player choice 5; no parent, no ended child, no configuration.
    SaveSystem::ExpectedImage e;
    e.Begin("Root", 1);
    // This is the order in which EventContainer registers its members, without the unsaved
    // ClassID. An id of 0 stands for a null link.
    const std::pair<const char*, uint32_t> links[] = {{"ParentEvent", 0}, {"EventInProgress", 2}, {"EventEnded", 0},
                                                      {"Results", 3},     {"Pool", 4},            {"PlayerChoice", 5},
                                                      {"EventConfig", 0}};
    for (const auto& [name, id] : links) {
        e.Count(1);
        e.Value<uint32_t>(name, id);
    }
    // The root's other fields follow the links, so just the beginning is compared. This check also
    // keeps the iterator range in the next comparison inside the saved bytes.
    ASSERT_GT(bytes.size(), e.bytes.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(e.bytes.size())), e.bytes);
}

TEST_F(ContainerChain, ThePoolKeepsItsClassesSortedAndLendsOnlyItsOwn)
{
    EventPool other;
    // Three different classes are added one after the other; the pool has to sort them by id
    // whatever order they come in.
    const ZUN::CObjectId ids[] = {GameData::kSuperSingleStageContainerType.GetId(),
                                  GameData::kSingleStageContainerType.GetId(),
                                  GameData::kPowerStageContainerType.GetId()};
    for (const ZUN::CObjectId& id : ids) other.AddContainers(id, 1);
    // The class is already pooled with one container, so the request for five more changes
    // nothing.
    other.AddContainers(GameData::kSingleStageContainerType.GetId(), 5);
    ASSERT_EQ(other.GetClassCount(), 3u);
    EXPECT_EQ(other.FindList(GameData::kSingleStageContainerType.GetId())->Events.Count(), 1u)
        << "a class already pooled gets no more";
    // Comparing i + 1 with the count keeps the loop correct for an empty pool too, where the count
    // minus one would wrap around.
    for (size_t i = 0; i + 1 < other.GetClassCount(); ++i) {
        uint64_t a = other.GetClassId(i).Get64(), b = other.GetClassId(i + 1).Get64();
        EXPECT_LT(a, b) << "high word first, then the low";
    }
    EXPECT_EQ(other.Acquire(GameData::kRallyContainerType), nullptr) << "a class the pool has not";
    // Both pools could be asked to take any container back; one that does not own it answers false
    // and leaves the owner's lent mark untouched.
    EXPECT_FALSE(other.Release(root)) << "a container of another pool";
    EXPECT_TRUE(IsLent(root));

    EventContainer* power = other.Acquire(GameData::kPowerStageContainerType);
    ASSERT_NE(power, nullptr);
    EXPECT_EQ(&power->GetTypeDescriptor(), &GameData::kPowerStageContainerType);
    // A power stage is also a single stage by type, but the pool keeps the two in separate lists
    // and this request got the exact class.
    EXPECT_TRUE(power->GetTypeDescriptor().IsA(GameData::kSingleStageContainerType));
    EXPECT_EQ(other.Acquire(GameData::kPowerStageContainerType), nullptr) << "its only one is lent";
    EXPECT_TRUE(other.Release(power));
    // Null is answered with false, like a container the pool does not own.
    EXPECT_FALSE(other.Release(nullptr));

    GameData::EventFactory* factory = GameData::EventFactory::GetInstance();
    EXPECT_EQ(factory->Create(GameData::StructIdOf(GameData::kChallengeContainerType)), nullptr);
    EXPECT_EQ(factory->Create(GameData::StructIdOf(GameData::kTimeAttackContainerType)), nullptr);
    EventPool unknown;
    // The factory makes nothing for this class, yet the pool still opens a list for it. The list
    // being there therefore does not mean that a container can be borrowed.
    unknown.AddContainers(GameData::kTimeAttackContainerType.GetId(), 2);
    ASSERT_NE(unknown.FindList(GameData::kTimeAttackContainerType.GetId()), nullptr);
    EXPECT_EQ(unknown.Acquire(GameData::kTimeAttackContainerType), nullptr) << "a null item is never lent";
}

TEST_F(ContainerChain, DestroyingAPoolResetsEveryContainerFirst)
{
    // The pool is made on the heap so that the test chooses when it is destroyed, while the
    // fixture's database and choices still exist.
    auto* owned = MemNew<EventPool>();
    owned->AddContainers(kTestLeafType.GetId(), 1);
    owned->AddContainers(kTestCompositeType.GetId(), 1);
    auto* composite = static_cast<TestComposite*>(owned->Acquire(kTestCompositeType));
    Wire(*composite);
    composite->SetPool(owned);
    composite->StartNextRace(&race);
    composite->StartNextRace(&race);
    // The child must be lent at this point, or destroying the pool would not have to deal with a
    // link between two of its own containers.
    ASSERT_NE(composite->GetEventInProgress(), nullptr);
    // The composite's reset gives its child back while the child still exists.
    MemDeleteObject(owned);
}

namespace {

// A history row a container makes for one kind of child event: the items it holds, their
// class, and the room each super special stage item's starting list has.
struct ExpectedRow {
    // The type of child event the row serves; its id is the row's id.
    const ZUN::TypeDescriptor* kind;
    // The class of the items themselves, compared by id, so a derived or base item class does not
    // pass.
    const ZUN::TypeDescriptor* itemClass;
    size_t items;
    // Read for super special stage items alone; in the other rows the 0 is not compared with
    // anything.
    size_t entrants;
};

struct ContainerRows {
    const char* name;
    // Makes a new container for the case and hands it over; the test deletes it once its rows are
    // checked.
    std::function<EventContainer*()> make;
    std::vector<ExpectedRow> rows;
};

} // namespace

// This needs neither the database nor a pool: the rows have to be there as soon as the constructor
// is done, before anything is planned or wired.
TEST(ContainerHistory, EachKindMakesItsRowsOfPreparedItemsWhenBuilt)
{
    using namespace GameData;
    // The rows are listed in the order the container makes them, since they are compared by
    // position. A rally has 7 + 7 + 1 items in three rows, while a tournament has one row of 32,
    // each item with room for two entrants.
    const std::vector<ContainerRows> cases = {
        {"rally",
         [] { return MemNew<RallyContainer>(); },
         {{&kSingleStageContainerType, &kSingleStageHistoryItemType, 7, 0},
          {&kSuperSingleStageContainerType, &kSuperSingleStageHistoryItemType, 7, 0},
          {&kPowerStageContainerType, &kPowerStageHistoryItemType, 1, 0}}},
        {"career event",
         [] { return MemNew<CareerEventContainer>(); },
         {{&kSingleStageContainerType, &kSingleStageHistoryItemType, 1, 0},
          {&kSuperSingleStageContainerType, &kSuperSingleStageHistoryItemType, 1, 0},
          {&kPowerStageContainerType, &kPowerStageHistoryItemType, 1, 0},
          {&kRallyContainerType, &kRallyHistoryItemType, 1, 0},
          {&kChampionshipContainerType, &kChampionshipHistoryItemType, 1, 0},
          {&kTournamentContainerType, &kTournamentHistoryItemType, 1, 0}}},
        // Each of a tournament's matches is a head-to-head.
        {"tournament",
         [] { return MemNew<TournamentContainer>(); },
         {{&kSuperSingleStageContainerType, &kSuperSingleStageHistoryItemType, 32, 2}}},
    };
    for (const ContainerRows& c : cases) {
        SCOPED_TRACE(c.name);
        EventContainer* container = c.make();
        ASSERT_NE(container, nullptr);
        const EventHistory& history = container->GetHistory();
        // Checked first because the loop below uses the expected row numbers to index the
        // container's own rows.
        ASSERT_EQ(history.GetRowCount(), c.rows.size());
        for (size_t r = 0; r < c.rows.size(); ++r) {
            SCOPED_TRACE("row " + std::to_string(r));
            const EventHistory::ItemRepositoryRow* row = history.GetRow(r);
            ASSERT_NE(row, nullptr);
            EXPECT_TRUE(row->Id.IsEqual(c.rows[r].kind->GetId()));
            // The items exist but none has been handed out to a slot yet.
            EXPECT_EQ(row->UsedItems, 0);
            ASSERT_EQ(row->EventArray.Count(), c.rows[r].items);
            for (const EventHistoryItem* item : row->EventArray) {
                ASSERT_NE(item, nullptr);
                EXPECT_TRUE(item->GetTypeDescriptor()->GetId().IsEqual(c.rows[r].itemClass->GetId()));
                // The cast picks out the super special stage items; for the others it gives null
                // and the starting list is not looked at. A rally's heats start with room for 0
                // entrants, a tournament's with 2.
                if (const auto* heat = dynamic_cast<const SuperSingleStageHistoryItem*>(item))
                    EXPECT_EQ(heat->GetSingleStageInfo().GetEntryCount(), c.rows[r].entrants);
            }
        }
        MemDeleteObject(container);
    }
}
