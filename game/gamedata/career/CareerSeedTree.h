// The random seeds of a running career event, drawn once from the event's seed so that the
// same event and seed always give the same draws: a championship has one node per rally,
// each with one child per stage; a rally one child per stage; a tournament four children.
// Besides the tree, a row of random words whose length the owner sets.
#pragma once
#include <cstddef>
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/ObjectId.h"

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
    // The node's value to 0 and its children freed, depth first.
    static void ClearNode(Node& node);
    // One word from two linear steps of the state: bits 16 to 30 of each.
    static uint32_t Draw(uint32_t& state);

    void SetWordCount(size_t count);
    const ZUN::CGrowableArray<uint32_t>& GetWords() const { return m_aWords; }
    const Node& GetRoot() const { return m_Root; }
    const ZUN::CObjectId& GetEventId() const { return m_EventId; }

private:
    void FillRally(Node& node, const ZUN::CObjectId& rally, uint32_t seed);

    ZUN::CObjectId m_EventId;
    Node m_Root;
    ZUN::CGrowableArray<uint32_t> m_aWords;
};

} // namespace GameData
