#include "game/flow/modules/RandomObjectPicker.h"

#include <algorithm>

#include "platform/engine/Threads.h"

namespace {

// The minimal standard generator (16807 modulo 2^31 - 1), its state kept masked.
constexpr int32_t kModulus = 2147483647;
constexpr int32_t kMultiplier = 16807;
constexpr int32_t kQuotient = 127773; // kModulus / kMultiplier
constexpr int32_t kRemainder = 2836;  // kModulus % kMultiplier
constexpr uint32_t kStateMask = 0x075BD924u;
// What the state becomes when the generator lands on 0 (which it could never leave).
constexpr uint32_t kZeroState = 0x075BD923u;
// A safety net under the no-repeat search: far beyond what reachable entries ever need.
constexpr int kMaxAttempts = 100000;

} // namespace

void RandomObjectPicker::Init(bool defaultFirst, bool noRepeat)
{
    DefaultFirst = defaultFirst;
    NoRepeat = noRepeat;
    m_pProvider = nullptr;
    m_state = 0;
    FirstPending = true;
    m_empty = ZUN::CObjectId();
    m_drawn.clear();
}

void RandomObjectPicker::SetProvider(const RandomObject::IDataProvider* provider)
{
    m_pProvider = provider;
    Reset();
}

void RandomObjectPicker::Reset()
{
    int64_t counter = 0;
    int64_t frequency = 0;
    ZUN::QueryPerformanceCounter(&counter);
    ZUN::QueryPerformanceFrequency(&frequency);
    const double microseconds = frequency > 0 ? double(counter) * 1000000.0 / double(frequency) : double(counter);
    m_state = uint32_t(uint64_t(int64_t(microseconds)));
    m_drawn.clear();
    FirstPending = true;
    if (m_pProvider && m_pProvider->GetCount() > m_drawn.capacity()) m_drawn.reserve(m_pProvider->GetCount());
}

ZUN::CObjectId RandomObjectPicker::Draw()
{
    if (!m_pProvider) return m_empty;
    // Every index came (or, with no repeats, every index that can come): a new cycle.
    if (m_drawn.size() == m_pProvider->GetCount() || (NoRepeat && m_drawn.size() >= CountReachable())) Reset();
    const size_t index = DefaultFirst && FirstPending ? m_pProvider->GetDefaultIndex() : Next();
    FirstPending = false;
    if (NoRepeat) m_drawn.push_back(uint32_t(index));
    return m_pProvider->GetEntry(index).id;
}

size_t RandomObjectPicker::Next()
{
    if (!m_pProvider) return 0;
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        const size_t index = m_pProvider->FindIndex(NextValue());
        if (!IsDrawn(index)) return index;
    }
    // Rounding left a reachable entry out of the generator's range: take the first one left.
    for (size_t i = 0; i < m_pProvider->GetCount(); ++i)
        if (IsReachable(i) && !IsDrawn(i)) return i;
    return 0;
}

float RandomObjectPicker::NextValue()
{
    int32_t s = int32_t(m_state ^ kStateMask);
    const int32_t high = s / kQuotient;
    const int32_t low = s % kQuotient;
    s = kMultiplier * low - kRemainder * high;
    if (s < 0) s += kModulus;
    m_state = s == 0 ? kZeroState : uint32_t(s) ^ kStateMask;
    return float(double(s) * (1.0 / 2147483648.0)) * kValueScale;
}

bool RandomObjectPicker::IsDrawn(size_t index) const
{
    return std::find(m_drawn.begin(), m_drawn.end(), uint32_t(index)) != m_drawn.end();
}

bool RandomObjectPicker::IsReachable(size_t index) const
{
    // The first entry also takes every value that falls past the whole table.
    if (index == 0) return true;
    const float before = m_pProvider->GetEntry(index - 1).cumulativeWeight;
    const float own = m_pProvider->GetEntry(index).cumulativeWeight;
    return own - before > RandomObject::IDataProvider::kWeightTolerance &&
           before + RandomObject::IDataProvider::kWeightTolerance < kValueScale;
}

size_t RandomObjectPicker::CountReachable() const
{
    size_t count = 0;
    for (size_t i = 0; i < m_pProvider->GetCount(); ++i) count += IsReachable(i) ? 1 : 0;
    return count;
}
