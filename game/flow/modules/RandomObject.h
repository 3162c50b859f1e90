// A random picker over the items of one random-object type: uniform, or weighted by each
// item's probability; with a history, no item comes again before every other one came.
#pragma once
#include <cstdint>
#include <random>
#include <vector>

#include "libs/genericlib/ObjectId.h"

class RandomObjectDataProvider;

class RandomObject {
public:
    // `mode` 0 draws every item alike; any other mode weighs the items by their probability.
    RandomObject(int32_t mode, bool keepHistory) : m_iMode(mode), m_bKeepHistory(keepHistory) {}

    // The items drawn from (not owned); the picker starts again.
    void Bind(const RandomObjectDataProvider* provider);
    // The history is forgotten and the draws are seeded anew from the performance counter.
    void Reset();
    // The empty id when there is nothing to draw.
    ZUN::CObjectId GetNext();
    // A fixed seed, so that a sequence of draws can be repeated.
    void Seed(uint32_t seed) { m_engine.seed(seed); }

    int32_t GetMode() const { return m_iMode; }
    bool KeepsHistory() const { return m_bKeepHistory; }
    const RandomObjectDataProvider* GetProvider() const { return m_pProvider; }

private:
    int32_t m_iMode = 0;
    bool m_bKeepHistory = false;
    const RandomObjectDataProvider* m_pProvider = nullptr;
    std::vector<bool> m_drawn; // by item index, while the history is kept
    std::mt19937 m_engine;
};
