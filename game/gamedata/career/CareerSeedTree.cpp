// A career event's seed tree.
#include "game/gamedata/career/CareerSeedTree.h"

#include "libs/db/CareerQueries.h"
#include "libs/db/CareerRecords.h"
#include "libs/db/Queries.h"
#include "libs/db/SpecialIds.h"
#include "libs/db/StageRecords.h"
#include "libs/genericlib/Memory.h"

namespace GameData {

namespace {

constexpr uint32_t kMultiplier = 214013u;
constexpr uint32_t kIncrement = 2531011u;

// Each child is allocated on its own, so the returned pointer stays good while further children
// are appended. The parent owns it, and ClearNode frees it.
CareerSeedTree::Node* AddChild(CareerSeedTree::Node& node, int32_t value)
{
    auto* child = MemNew<CareerSeedTree::Node>();
    child->Value = value;
    node.Children.PushBack(child);
    return child;
}

} // namespace

// Joins two 15-bit halves, so bits 15 and 31 are always 0 and the value is never negative as an
// int32_t. From state 0 the halves are 38 and 7719, giving 2498087.
uint32_t CareerSeedTree::Draw(uint32_t& state)
{
    const uint32_t first = state * kMultiplier + kIncrement;
    const uint32_t second = first * kMultiplier + kIncrement;
    state = second;
    return (((first >> 16) & 0x7FFFu) << 16) | ((second >> 16) & 0x7FFFu);
}

// A node does not free its children by itself, so each child's own subtree must be cleared before
// the child is deleted.
void CareerSeedTree::ClearNode(Node& node)
{
    node.Value = 0;
    for (Node*& child : node.Children) {
        ClearNode(*child);
        MemDeleteObject(child);
        child = nullptr;
    }
    node.Children.Destroy();
}

// Must come before Fill for the words to hold draws, as Fill only overwrites those already there.
void CareerSeedTree::SetWordCount(size_t count)
{
    m_aWords.Resize(count);
    for (uint32_t& word : m_aWords) word = 0;
}

void CareerSeedTree::BuildRallySeeds(const DB::Rally* rally, Node& node, int32_t seed)
{
    node.Value = seed;
    if (!rally) return;
    uint32_t state = uint32_t(seed);
    for (size_t i = 0; i < rally->m_aStage.Count(); ++i) AddChild(node, int32_t(Draw(state)));
}

void CareerSeedTree::BuildChampionshipSeeds(const DB::Championship& championship, Node& node, int32_t seed)
{
    node.Value = seed;
    uint32_t state = uint32_t(seed);
    for (const ZUN::CObjectId& rally : championship.m_aRally) {
        // Drawn before the rally is looked up, so an unknown rally still uses up its draw and the
        // seeds of the rallies after it do not shift.
        const uint32_t word = Draw(state);
        BuildRallySeeds(DB::FindRally(rally), *AddChild(node, 0), int32_t(word));
    }
}

void CareerSeedTree::BuildTournamentSeeds(Node& node, int32_t seed)
{
    node.Value = seed;
    uint32_t state = uint32_t(seed);
    for (size_t i = 0; i < kTournamentDraws; ++i) AddChild(node, int32_t(Draw(state)));
}

void CareerSeedTree::Fill(const ZUN::CObjectId& eventId, int32_t seed)
{
    // A refill starts from an empty tree: the same event and seed give the same children.
    ClearNode(m_Root);
    m_EventId = eventId;
    const uint32_t s = uint32_t(seed);
    if (const DB::CareerEvent* event = DB::FindCareerEvent(eventId)) {
        if (event->m_oType.IsEqual(DB::kChampionshipId)) {
            if (const DB::Championship* championship = DB::FindChampionship(event->m_oChampionshipId))
                BuildChampionshipSeeds(*championship, m_Root, seed);
            else
                m_Root.Value = seed;
        } else if (event->m_oType.IsEqual(DB::kRallyId)) {
            BuildRallySeeds(DB::FindRally(event->m_oRallyId), m_Root, seed);
        } else if (event->m_oType.IsEqual(DB::kTournamentId)) {
            BuildTournamentSeeds(m_Root, seed);
        } else {
            m_Root.Value = seed;
        }
    }
    // A separate state from the tree's, so the words do not depend on how many children were
    // drawn. They are drawn for an unknown event too.
    uint32_t state = s ^ eventId.Low();
    for (uint32_t& word : m_aWords) word = Draw(state);
}

} // namespace GameData
