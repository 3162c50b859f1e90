#include "libs/renderlib/sections/SortMeshesByEffect.h"

#include <algorithm>
#include <cstring>

#include "libs/renderlib/sections/RenderRegistries.h"

namespace RenderLib {

static TWorldSorterRegistrar<CSortMeshesByEffect> s_SortMeshesByEffectKind(CSortMeshesByEffect::kClassId);

bool CSortMeshesByEffect::Before(const SectionDrawItem* a, const SectionDrawItem* b)
{
    const void* ea = EffectOf(a);
    const void* eb = EffectOf(b);
    if (ea != eb) return eb < ea;
    const uintptr_t ha = TechniqueOf(a), hb = TechniqueOf(b);
    if (ha != hb) return hb < ha;
    const float da = a->entry ? a->entry->depth : 0.0f, db = b->entry ? b->entry->depth : 0.0f;
    return da > db;
}

bool CompareByEffectThenGroupOrder(const SectionDrawItem* a, const SectionDrawItem* b)
{
    const void* ea = CSorter::EffectOf(a);
    const void* eb = CSorter::EffectOf(b);
    if (ea != eb) return eb < ea;
    const uintptr_t ha = CSorter::TechniqueOf(a), hb = CSorter::TechniqueOf(b);
    if (ha != hb) return hb < ha;
    return a->groupOrder < b->groupOrder;
}

namespace {

// Far first: a depth's bits turned so that a larger depth gives a smaller number (and the
// numbers of equal depths are equal, -0 and +0 alike).
uint32_t FarFirst(float depth)
{
    if (depth == 0.0f) depth = 0.0f;
    uint32_t bits;
    std::memcpy(&bits, &depth, sizeof bits);
    const uint32_t ascending = (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
    return ~ascending;
}

} // namespace

void CSortMeshesByEffect::Sort(SectionDrawItem** first, SectionDrawItem** last)
{
    last = GetSortRange(first, last);
    const size_t count = size_t(last - first);
    m_groups.clear();
    // The distinct effect and technique pairs, in the order Before wants them (larger
    // effect, then larger technique, first). A frame holds few of them; the item before
    // usually shares its pair, so most items find it at once.
    auto groupBefore = [](const Group& a, const Group& b) {
        if (a.effect != b.effect) return b.effect < a.effect;
        return b.technique < a.technique;
    };
    Group previous{nullptr, 0};
    bool havePrevious = false;
    for (size_t i = 0; i < count; ++i) {
        if (count - i > 4) __builtin_prefetch(first[i + 4]->mesh);
        const Group g{EffectOf(first[i]), TechniqueOf(first[i])};
        if (havePrevious && g.effect == previous.effect && g.technique == previous.technique) continue;
        previous = g;
        havePrevious = true;
        auto at = std::lower_bound(m_groups.begin(), m_groups.end(), g, groupBefore);
        if (at == m_groups.end() || at->effect != g.effect || at->technique != g.technique) m_groups.insert(at, g);
    }
    m_keys.clear();
    for (size_t i = 0; i < count; ++i) {
        SectionDrawItem* item = first[i];
        const Group g{EffectOf(item), TechniqueOf(item)};
        const auto at = std::lower_bound(m_groups.begin(), m_groups.end(), g, groupBefore);
        const uint64_t rank = uint64_t(at - m_groups.begin());
        m_keys.push_back({(rank << 32) | FarFirst(item->entry ? item->entry->depth : 0.0f), item});
    }
    // The order of Before, on the copied keys.
    const Key* sorted = m_keys.data();
    if (count < kRadixFrom) {
        std::sort(m_keys.begin(), m_keys.end(), [](const Key& a, const Key& b) { return a.order < b.order; });
    } else {
        sorted = RadixSort();
    }
    for (size_t i = 0; i < count; ++i) *first++ = sorted[i].item;
}

const CSortMeshesByEffect::Key* CSortMeshesByEffect::RadixSort()
{
    // Least significant byte first, each pass stable; a byte every key shares is skipped
    // (a frame's depths and ranks use few of the 64 bits).
    const size_t count = m_keys.size();
    m_scratch.resize(count);
    uint32_t counts[8][256] = {};
    for (const Key& key : m_keys)
        for (uint32_t b = 0; b < 8; ++b) ++counts[b][(key.order >> (8 * b)) & 0xFF];
    Key* from = m_keys.data();
    Key* to = m_scratch.data();
    for (uint32_t b = 0; b < 8; ++b) {
        const uint32_t shift = 8 * b;
        if (counts[b][(from[0].order >> shift) & 0xFF] == count) continue;
        uint32_t at = 0;
        for (uint32_t& c : counts[b]) {
            const uint32_t n = c;
            c = at;
            at += n;
        }
        for (size_t i = 0; i < count; ++i) to[counts[b][(from[i].order >> shift) & 0xFF]++] = from[i];
        std::swap(from, to);
    }
    return from;
}

} // namespace RenderLib
