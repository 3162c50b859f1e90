/*
 * Draws random items from a bound provider by building a weight for each item on every draw and
 * letting the standard discrete distribution choose. With history kept, m_drawn marks the items
 * already given so that a round repeats none.
 */
#include "game/flow/modules/RandomObject.h"

#include <algorithm>

#include "game/flow/modules/RandomObjectDataProvider.h"
#include "platform/engine/Threads.h"

void RandomObject::Bind(const RandomObjectDataProvider* provider)
{
    m_pProvider = provider;
    Reset();
}

void RandomObject::Reset()
{
    m_drawn.assign(m_pProvider ? m_pProvider->GetItemCount() : 0, false);
    int64_t counter = 0;
    ZUN::QueryPerformanceCounter(&counter);
    // Folding the counter's upper half into the lower lets both halves count towards the 32-bit
    // seed.
    m_engine.seed(uint32_t(counter ^ (counter >> 32)));
}

ZUN::CObjectId RandomObject::GetNext()
{
    const size_t count = m_pProvider ? m_pProvider->GetItemCount() : 0;
    if (count == 0) return ZUN::CObjectId();
    if (m_drawn.size() != count) m_drawn.assign(count, false);
    // Every item came once: the round starts again.
    if (m_bKeepHistory && std::find(m_drawn.begin(), m_drawn.end(), false) == m_drawn.end())
        m_drawn.assign(count, false);
    std::vector<double> weights(count, 0.0);
    double total = 0.0;
    for (size_t i = 0; i < count; ++i) {
        if (m_bKeepHistory && m_drawn[i]) continue;
        const float probability = m_pProvider->GetProbability(i);
        // With weights 3 and 1 and history kept, once the first item is drawn the second holds the
        // whole total and is certain to come next.
        weights[i] = m_iMode == 0 ? 1.0 : (probability > 0.0f ? double(probability) : 0.0);
        total += weights[i];
    }
    // Items that all weigh nothing are drawn alike rather than never.
    if (total <= 0.0)
        for (size_t i = 0; i < count; ++i) weights[i] = (m_bKeepHistory && m_drawn[i]) ? 0.0 : 1.0;
    std::discrete_distribution<size_t> draw(weights.begin(), weights.end());
    const size_t index = draw(m_engine);
    if (m_bKeepHistory) m_drawn[index] = true;
    return m_pProvider->GetItem(index);
}
