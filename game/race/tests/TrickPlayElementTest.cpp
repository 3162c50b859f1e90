// A rider's trick points: per trick, per landing and per combo, and what observers hear.
#include <gtest/gtest.h>

#include <vector>

#include "game/race/Trick.h"
#include "game/race/TrickContainer.h"
#include "game/race/TrickPlayElement.h"
#include "libs/genericlib/Memory.h"

namespace {

using Points = TrickPlayElement::Points;

struct Notices : TrickPlayElement::Observer {
    void OnPointsUpdate(const ZUN::Metadata::Class* cls, const TrickPlayElement::PointsUpdateParams& r) override
    {
        EXPECT_EQ(cls, TrickPlayElement::PointsUpdateParams::GetMetaClass());
        records.push_back(r);
    }
    std::vector<TrickPlayElement::PointsUpdateParams> records;
};

// Drives the element by hand with the two notices a container would send, and keeps the growing
// session itself. The element is given the address of the config, so a test can still change the
// points after construction.
struct Scorer {
    Scorer()
    {
        element.Init(nullptr, nullptr, nullptr, nullptr, &params);
        element.SetPointConfig(&config);
        link.SetPublisher(&element.GetObservers());
    }
    // The trick completes and is committed, alone in the session so far or after others.
    void Perform(Trick& trick)
    {
        // The count goes up before the notice, as it does when a sequence completes, because the
        // score depends on it: a difficulty of 5 earns 5 at count 1 and 4 at count 2.
        ++trick.RepetionCount;
        session.PushBack(&trick);
        element.OnTrickPerformed(session);
    }
    void Land()
    {
        element.OnSessionEnded(session);
        // Cleared after the notice, which still needs the jump's tricks.
        session.Clear();
    }
    // The records must not be empty, so call this after something was scored.
    const Points& Last() const { return notices.records.back().m_Increment; }

    TrickContainer::PointConfig config;
    TrickPlayElement::Params params;
    TrickPlayElement element;
    Notices notices;
    SubscriberHelper<TrickPlayElement::Observer> link{&notices};
    TrickContainer::SessionList session;
};

Trick Make(int difficulty, int performance = 3, int audience = 0)
{
    Trick t;
    t.DifficultyPoints = difficulty;
    t.PerformancePoints = performance;
    t.AudienceInvolvmentPoints = audience;
    return t;
}

TEST(TrickPlayElement, RepeatedPerformancesEarnOneDifficultyPointLessDownToOne)
{
    Scorer s;
    Trick trick = Make(5);
    // The earnings sum to 5 + 4 + 3 + 2 + 1 + 1 = 16, which also shows that landing a single trick
    // adds no difficulty.
    const int expected[] = {5, 4, 3, 2, 1, 1};
    for (int e : expected) {
        s.Perform(trick);
        EXPECT_EQ(s.Last().m_DifficultyPoints, e);
        s.Land();
    }
    EXPECT_EQ(s.element.GetPoints().m_DifficultyPoints, 16);
}

TEST(TrickPlayElement, PerformancePointsAreAtLeastOne)
{
    const struct {
        int performance, earned;
    } cases[] = {{0, 1}, {-3, 1}, {1, 1}, {7, 7}};
    for (const auto& c : cases) {
        Scorer s;
        Trick trick = Make(2, c.performance);
        s.Perform(trick);
        EXPECT_EQ(s.Last().m_PerformancePoints, c.earned) << c.performance;
        EXPECT_EQ(s.Last().m_VarietyPoints, 0);
        EXPECT_EQ(s.notices.records.back().m_pTrick, &trick);
    }
}

TEST(TrickPlayElement, ANewComboEarnsItsBonusVarietyAndAudienceARepeatOnlyTheBonus)
{
    Scorer s;
    s.config.ComboLengthPoints = 2;
    s.config.VarietyTrickPoints = 3;
    // Audience points of 10, 20 and 40 give a different sum for each subset, so a trick left out
    // of the 70 would show.
    Trick a = Make(1, 1, 10), b = Make(1, 1, 20), c = Make(1, 1, 40);
    // The landing of three tricks pays a length bonus of (3 - 1) * 2 = 4 in difficulty,
    // performance and variety alike; a new combo adds 3 to the variety and 10 + 20 + 40 to the
    // audience.
    const struct {
        Trick* order[3];
        Points landing;
    } jumps[] = {
        {{&a, &b, &c}, {4, 4, 3 + 4, 70}}, // new
        {{&a, &b, &c}, {4, 4, 4, 0}},      // repeated: the bonus only
        {{&b, &a, &c}, {4, 4, 3 + 4, 70}}, // another order is another combo
    };
    for (const auto& jump : jumps) {
        for (Trick* t : jump.order) s.Perform(*t);
        s.Land();
        const Points& got = s.Last();
        EXPECT_EQ(got.m_DifficultyPoints, jump.landing.m_DifficultyPoints);
        EXPECT_EQ(got.m_PerformancePoints, jump.landing.m_PerformancePoints);
        EXPECT_EQ(got.m_VarietyPoints, jump.landing.m_VarietyPoints);
        EXPECT_EQ(got.m_AudienceInvolvmentPoints, jump.landing.m_AudienceInvolvmentPoints);
        // A landing's record names no trick, which tells it from the record of a performed one.
        EXPECT_EQ(s.notices.records.back().m_pTrick, nullptr);
    }
    // A single trick's landing: variety and audience when new, no length bonus.
    s.Perform(a);
    s.Land();
    EXPECT_EQ(s.Last().m_DifficultyPoints, 0);
    EXPECT_EQ(s.Last().m_VarietyPoints, 3);
    EXPECT_EQ(s.Last().m_AudienceInvolvmentPoints, 10);
}

TEST(TrickPlayElement, TheThirtyThirdComboReplacesTheFirst)
{
    Scorer s;
    // Seven tricks give 7 * 6 = 42 ordered pairs, enough for the 33 needed.
    Trick tricks[7] = {Make(1), Make(1), Make(1), Make(1), Make(1), Make(1), Make(1)};
    // 33 different ordered pairs.
    std::vector<std::pair<int, int>> combos;
    for (int i = 0; i < 7 && combos.size() < 33; ++i)
        for (int j = 0; j < 7 && combos.size() < 33; ++j)
            if (i != j) combos.push_back({i, j});
    TrickContainer::SessionList list;
    ASSERT_EQ(combos.size(), 33u);
    // RecordCombo returns how often the combo has now been met, 1 meaning new.
    auto record = [&](std::pair<int, int> combo) {
        list.Clear();
        list.PushBack(&tricks[combo.first]);
        list.PushBack(&tricks[combo.second]);
        return s.element.RecordCombo(list);
    };
    for (size_t k = 0; k < 32; ++k) EXPECT_EQ(record(combos[k]), 1) << k;
    EXPECT_EQ(s.element.GetComboCount(), 32u);
    // Meeting a known combo raises its count and takes no further place, so the table is still
    // just full.
    EXPECT_EQ(record(combos[1]), 2);
    EXPECT_EQ(record(combos[32]), 1);
    EXPECT_EQ(s.element.GetComboCount(), 32u);
    // The first was forgotten: new again. The others are still known.
    EXPECT_EQ(record(combos[0]), 1);
    // Taking combos[0] in again needs a place too; combos[2] is asked for here, and nothing is
    // claimed about combos[1].
    EXPECT_EQ(record(combos[2]), 2);
}

TEST(TrickPlayElement, CombosLongerThanSixAreNewEveryTime)
{
    Scorer s;
    Trick t = Make(1);
    TrickContainer::SessionList list;
    for (int i = 0; i < 7; ++i) list.PushBack(&t);
    EXPECT_EQ(s.element.RecordCombo(list), 1);
    // The kept copy is cut to six tricks and does not match a list of seven, so the count starts
    // over.
    EXPECT_EQ(s.element.RecordCombo(list), 1);
    // What was kept of them is a six-trick combo, which the same six tricks then meet.
    list.PopBack();
    // Both calls above left a count of 1, so the six tricks meet one such entry and make it 2, not
    // 3.
    EXPECT_EQ(s.element.RecordCombo(list), 2);
    EXPECT_EQ(s.element.RecordCombo(list), 3);
}

TEST(TrickPlayElement, AJumpWithoutATrickSendsNothing)
{
    Scorer s;
    s.Land();
    EXPECT_TRUE(s.notices.records.empty());
    EXPECT_EQ(s.element.GetPoints().m_VarietyPoints, 0);
}

TEST(TrickPlayElement, NoticesCarryTheTotalsBeforeTheChange)
{
    Scorer s;
    Trick a = Make(5, 2, 1), b = Make(3, 4, 1);
    s.Perform(a);
    s.Perform(b);
    s.Land();
    // Two performances and the landing. Before each, the difficulty stands at 0, 5 and 5 + 3 = 8,
    // the performance at 0, 2 and 2 + 4 = 6; the landing's bonus of 2 shows only in the element's
    // own points.
    ASSERT_EQ(s.notices.records.size(), 3u);
    EXPECT_EQ(s.notices.records[0].m_PrevSessionState.m_DifficultyPoints, 0);
    EXPECT_EQ(s.notices.records[1].m_PrevSessionState.m_DifficultyPoints, 5);
    EXPECT_EQ(s.notices.records[1].m_PrevSessionState.m_PerformancePoints, 2);
    EXPECT_EQ(s.notices.records[2].m_PrevSessionState.m_DifficultyPoints, 8);
    EXPECT_EQ(s.notices.records[2].m_PrevSessionState.m_PerformancePoints, 6);
    EXPECT_EQ(s.element.GetPoints().m_DifficultyPoints, 8 + 2);
    EXPECT_EQ(s.element.GetPoints().m_AudienceInvolvmentPoints, 2);
}

TEST(TrickPlayElement, ItScoresTheContainerItListensTo)
{
    Scorer s;
    TrickContainer container;
    auto* trick = MemNew<Trick>();
    trick->DifficultyPoints = 4;
    trick->InputEvents.PushBack({});
    container.AutomaList.PushBack(trick);
    container.Bind(nullptr);
    s.element.Subscribe(container);
    container.StartSession();
    // Stands for the last input event: the trick offers itself to the container it was bound to,
    // and CommitCandidate then performs it.
    trick->OnCompleted();
    container.CommitCandidate();
    container.EndSession();
    ASSERT_EQ(s.notices.records.size(), 2u);
    EXPECT_EQ(s.notices.records[0].m_Increment.m_DifficultyPoints, 4);
    EXPECT_EQ(s.element.GetPoints().m_VarietyPoints, 3);
}

TEST(TrickPlayElement, WithoutAPointConfigurationNothingIsScored)
{
    Scorer s;
    s.element.SetPointConfig(nullptr);
    Trick a = Make(5);
    s.Perform(a);
    s.Land();
    EXPECT_TRUE(s.notices.records.empty());
}

} // namespace
