// The random seeds of a running career event, drawn once from the event's seed so that the
// same event and seed always give the same draws: a championship has one node per rally,
// each with one child per stage; a rally one child per stage; a tournament four children.
// Besides the tree, a row of random words whose length the owner sets.
#pragma once
#include <cstddef>
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/ObjectId.h"

namespace DB {
struct Championship;
class Rally;
} // namespace DB

namespace GameData {

class CareerSeedTree {
public:
    struct Node {
        int32_t Value = 0;
        ZUN::CGrowableArray<Node*> Children; // owned
    };

    // A tournament's matches drawn for.
    static constexpr size_t kTournamentDraws = 4;

    CareerSeedTree() = default;
    ~CareerSeedTree() { ClearNode(m_Root); }
    CareerSeedTree(const CareerSeedTree&) = delete;
    CareerSeedTree& operator=(const CareerSeedTree&) = delete;

    // The tree of the career event from the seed (emptied first, so a refill gives the same
    // tree), then each random word drawn again from the seed and the event id's first word.
    // An unknown event leaves the root's value and children cleared.
    void Fill(const ZUN::CObjectId& eventId, int32_t seed);
    // The tree emptied and the event forgotten; the words stay.
    void Clear()
    {
        ClearNode(m_Root);
        m_EventId = ZUN::CObjectId();
    }
    // The node's value to 0 and its children freed, depth first.
    static void ClearNode(Node& node);
    // One word from two linear steps of the state: bits 16 to 30 of each.
    static uint32_t Draw(uint32_t& state);

    // The builders Fill picks by the event's class. Each sets the node's value to the seed
    // and appends children, drawing each child's seed from the state the previous draw left
    // (the first from the seed): a rally one child per stage (none without stages), a
    // championship one child per rally filled as that rally (a rally the database does not
    // know gets no children), a tournament four children without children of their own.
    static void BuildRallySeeds(const DB::Rally* rally, Node& node, int32_t seed);
    static void BuildChampionshipSeeds(const DB::Championship& championship, Node& node, int32_t seed);
    static void BuildTournamentSeeds(Node& node, int32_t seed);

    void SetWordCount(size_t count);
    const ZUN::CGrowableArray<uint32_t>& GetWords() const { return m_aWords; }
    const Node& GetRoot() const { return m_Root; }
    const ZUN::CObjectId& GetEventId() const { return m_EventId; }

private:
    ZUN::CObjectId m_EventId;
    Node m_Root;
    ZUN::CGrowableArray<uint32_t> m_aWords;
};

} // namespace GameData
