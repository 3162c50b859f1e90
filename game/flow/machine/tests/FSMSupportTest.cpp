// The state machine's shared pools, the movie transition behaviour and the UI helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "game/flow/machine/FSMMachine.h"
#include "game/flow/machine/TextPair.h"
#include "game/flow/machine/UIGeometry.h"
#include "game/flow/machine/ZFSMTransitionBehaviour.h"

namespace {

// The free counts are read at the start and compared at the end, so the test holds even when other
// live objects already occupy part of the shared pools.
TEST(FSMPools, HoldTheirLimitsAndRefuseWhenFull)
{
    FSMTransitionPool& transitions = GetFSMTransitionPool();
    EXPECT_EQ(transitions.GetMaxListCount(), 1024u);
    EXPECT_EQ(transitions.GetMaxNodeCount(), 3072u);
    EXPECT_EQ(GetFSMStateListPool().GetMaxListCount(), 150u);
    EXPECT_EQ(GetFSMStateListPool().GetMaxNodeCount(), 1024u);

    const size_t freeNodes = transitions.GetFreeNodeCount();
    const size_t freeLists = transitions.GetFreeListCount();
    {
        // Each successful AddTransition takes one node from the shared pool. Adding the same event
        // "e" again is not merged with the earlier one; if it were, the loop would never reach the
        // refusal that ends it.
        CFSMState source, target;
        size_t added = 0;
        while (source.AddTransition("e", nullptr, &target)) ++added;
        EXPECT_EQ(added, freeNodes);
        EXPECT_EQ(transitions.GetFreeNodeCount(), 0u);
        // This state has no transitions of its own yet and is still refused: the limit belongs to
        // the pool all states share, not to one state.
        CFSMState other;
        EXPECT_EQ(other.AddTransition("e", nullptr, &target), nullptr) << "a full pool refuses";
    }
    EXPECT_EQ(transitions.GetFreeNodeCount(), freeNodes) << "a destroyed state gives its table back";
    EXPECT_EQ(transitions.GetFreeListCount(), freeLists);
}

TEST(FSMPools, StateListsRunOutOfListsThenComeBack)
{
    FSMStateListPool& lists = GetFSMStateListPool();
    const size_t freeLists = lists.GetFreeListCount();
    {
        // The parents are kept alive in the vector because a destroyed state returns its list, and
        // the pool would then never run out.
        std::vector<std::unique_ptr<CFSMState>> parents;
        CFSMState child;
        for (;;) {
            parents.push_back(std::make_unique<CFSMState>());
            // The qualified name calls the base list's AddState directly, not a version CFSMState
            // may declare itself.
            if (!parents.back()->CFSMStateList::AddState(&child)) break;
        }
        // The parent whose AddState failed is already in the vector, hence the one extra: 150 free
        // lists would give 151 parents.
        EXPECT_EQ(parents.size(), freeLists + 1);
        EXPECT_EQ(lists.GetFreeListCount(), 0u);
    }
    EXPECT_EQ(lists.GetFreeListCount(), freeLists);
    // Machines made one after another do not drain the pool.
    for (int i = 0; i < 400; ++i) {
        // 400 rounds exceed the pool's 150 lists, so machines that kept their list after
        // destruction would fail the root state's registration before the loop ends.
        CFSMMachine m;
        ASSERT_EQ(m.GetStateCount(), 1u) << "the root state is registered";
    }
}

// A machine with one case of each kind: a sub-state of the menu, a sibling state, a floating
// global state and a transition without target. The constructor runs it until Update returns
// false, so tests begin with the menu current.
struct BehaviourTree {
    BehaviourTree()
    {
        m.AddState(&menu);
        menu.AddState(&inner);
        m.AddState(&career);
        quit.SetFloating(true);
        m.AddGlobalState(&quit);
        menu.AddTransition("EXIT_TO_CAREER", nullptr, &career);
        menu.AddTransition("DETAILS", nullptr, &inner);
        menu.AddTransition("BACK", nullptr, nullptr);
        m.AddGlobalTransition("QUIT", nullptr, &quit);
        m.SetInitialState(&menu);
        m.Init();
        while (m.Update(0.04f)) {}
    }
    CFSMMachine m;
    CFSMState menu, inner, career, quit;
};

TEST(ZFSMTransitionBehaviour, TellsWhetherAnEventLeavesTheCurrentState)
{
    BehaviourTree tree;
    CXR_ZFSMTransitionBehaviour behaviour(&tree.m);
    // The lower-case "details" finds the transition added as "DETAILS", so event names are matched
    // without regard to case.
    struct Case {
        const char* event;
        int32_t result;
    } const cases[] = {
        {"UNKNOWN", CXR_ZFSMTransitionBehaviour::kNoTransition},
        {"QUIT", CXR_ZFSMTransitionBehaviour::kStaysInside},   // a floating dialog state
        {"details", CXR_ZFSMTransitionBehaviour::kStaysInside}, // a sub-state
        {"EXIT_TO_CAREER", CXR_ZFSMTransitionBehaviour::kLeaves},
        {"BACK", CXR_ZFSMTransitionBehaviour::kLeaves},         // no target
    };
    for (const Case& c : cases) EXPECT_EQ(behaviour.CheckTransition(c.event), c.result) << c.event;
    EXPECT_EQ(tree.m.GetCurrentState(), &tree.menu) << "asking changes nothing";
    EXPECT_FALSE(tree.m.GetTag(0).HasEvent());

    // With the leaving check off, a transition that would be reported as kLeaves is reported as
    // kStaysInside, not as kNoTransition.
    behaviour.SetLeavingChecked(false);
    EXPECT_EQ(behaviour.CheckTransition("EXIT_TO_CAREER"), CXR_ZFSMTransitionBehaviour::kStaysInside);
}

TEST(ZFSMTransitionBehaviour, FiresAtTheMostUrgentPriorityOnTheFirstCursor)
{
    // A behaviour without a machine refuses to fire and answers kNoTransition.
    CXR_ZFSMTransitionBehaviour none(nullptr);
    EXPECT_FALSE(none.FireTransition("EXIT_TO_CAREER"));
    EXPECT_EQ(none.CheckTransition("EXIT_TO_CAREER"), CXR_ZFSMTransitionBehaviour::kNoTransition);

    BehaviourTree tree;
    CXR_ZFSMTransitionBehaviour behaviour(&tree.m);
    // An event of priority 2 is already pending. Firing puts priority 1 in its place, so the lower
    // number is the more urgent.
    tree.m.SetEvent("DETAILS", 2);
    EXPECT_TRUE(behaviour.FireTransition("EXIT_TO_CAREER"));
    EXPECT_STREQ(tree.m.GetTag(0).GetEventName(), "EXIT_TO_CAREER");
    EXPECT_EQ(tree.m.GetTag(0).GetEventPriority(), 1);
    while (tree.m.Update(0.04f)) {}
    EXPECT_EQ(tree.m.GetCurrentState(), &tree.career);
}

TEST(UIGeometry, SizesAndVectorHelpers)
{
    EXPECT_FLOAT_EQ(GetUIVirtualSize().x, 1280.0f);
    EXPECT_FLOAT_EQ(GetUIVirtualSize().y, 720.0f);
    SetUIScreenSize(ZUN::GVector2{1920.0f, 1080.0f});
    EXPECT_FLOAT_EQ(GetUIScreenSize().x, 1920.0f);

    ZUN::GVector2 out;
    EXPECT_FLOAT_EQ(Vector2Length(ZUN::GVector2{3.0f, 4.0f}), 5.0f);
    Vector2Subtract(out, ZUN::GVector2{5.0f, 1.0f}, ZUN::GVector2{2.0f, 3.0f});
    EXPECT_FLOAT_EQ(out.x, 3.0f);
    EXPECT_FLOAT_EQ(out.y, -2.0f);
    // The returned reference is the output argument itself, so calls can be nested in an
    // expression.
    EXPECT_EQ(&ScaleVector2(out, ZUN::GVector2{1.5f, -2.0f}, 2.0f), &out);
    EXPECT_FLOAT_EQ(out.x, 3.0f);
    EXPECT_FLOAT_EQ(out.y, -4.0f);

    // Rounding goes towards minus infinity, so -2.2 gives -3 where a plain cast gives -2. NaN
    // gives 0 and values beyond the int32 range are clamped, since casting those directly is
    // undefined behaviour in C++.
    struct Case {
        float value;
        int32_t floor;
    } const cases[] = {
        {2.7f, 2}, {-2.2f, -3}, {-0.0f, 0}, {std::numeric_limits<float>::quiet_NaN(), 0},
        {1e20f, INT32_MAX}, {-1e20f, INT32_MIN},
    };
    for (const Case& c : cases) EXPECT_EQ(FloorToInt(c.value), c.floor) << c.value;
}

TEST(TextPair, KeepsItsOwnCopies)
{
    // The arrays are changed after the pair is built; a pair holding only the pointers would show
    // "XRACK".
    char name[] = "TRACK";
    char16_t text[] = u"Kenya";
    CTextPair pair(name, text);
    name[0] = 'X';
    text[0] = u'X';
    EXPECT_EQ(pair.GetName(), "TRACK");
    EXPECT_EQ(pair.GetText(), u"Kenya");
    // A null name is taken as an empty string.
    EXPECT_EQ(CTextPair(nullptr, nullptr).GetName(), "");
}

} // namespace
