// The id of a named thing (page, state, text, texture, record, class, registry entry):
// the 64-bit hash of its name kept as two words, compared and ordered without the name.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/engine/Hash.h"
#include "platform/engine/String.h"

namespace ZUN {

class alignas(8) CObjectId {
public:
    // The id of the empty name, fixed rather than hashed.
    static constexpr uint32_t kEmptyLow = 0x32C2B49Du;
    static constexpr uint32_t kEmptyHigh = 0x33FF64F1u;
    static constexpr uint64_t kEmpty = (uint64_t(kEmptyHigh) << 32) | kEmptyLow;

    constexpr CObjectId() = default;
    constexpr explicit CObjectId(const char* name) { SetFromName(name); }
    constexpr explicit CObjectId(std::string_view name) { Set64(HashOf(name)); }
    explicit CObjectId(const TString& name) : CObjectId(std::string_view(name)) {}
    static constexpr CObjectId FromHash(uint64_t hash)
    {
        CObjectId id;
        id.Set64(hash);
        return id;
    }

    constexpr void SetFromName(const char* name)
    {
        Set64(name ? HashOf(std::string_view(name)) : kEmpty);
    }
    constexpr CObjectId& Assign(const CObjectId& other)
    {
        m_uiLow = other.m_uiLow;
        m_uiHigh = other.m_uiHigh;
        m_uiZero = 0;
        return *this;
    }

    constexpr bool IsEqual(const CObjectId& o) const { return m_uiLow == o.m_uiLow && m_uiHigh == o.m_uiHigh; }
    constexpr bool IsDifferent(const CObjectId& o) const { return !IsEqual(o); }
    constexpr bool EqualsName(const char* name) const { return IsEqual(CObjectId(name)); }
    constexpr bool IsEmpty() const { return Get64() == kEmpty; }
    // Strict order: high word first, then low word, both unsigned.
    constexpr bool IsLess(const CObjectId& o) const
    {
        return m_uiHigh != o.m_uiHigh ? m_uiHigh < o.m_uiHigh : m_uiLow < o.m_uiLow;
    }
    static constexpr bool IsLess(const CObjectId& a, const CObjectId& b) { return a.IsLess(b); }
    // The 32-bit fold used as a bucket key; users compare the whole id after it.
    constexpr uint32_t Hash32() const { return m_uiLow ^ m_uiHigh; }

    constexpr uint32_t Low() const { return m_uiLow; }
    constexpr uint32_t High() const { return m_uiHigh; }
    constexpr uint64_t Get64() const { return (uint64_t(m_uiHigh) << 32) | m_uiLow; }

    constexpr bool operator==(const CObjectId& o) const { return IsEqual(o); }
    constexpr bool operator<(const CObjectId& o) const { return IsLess(o); }

    // The 64-bit value of a name: the fixed empty id for "" (and for null).
    static constexpr uint64_t HashOf(std::string_view name) { return name.empty() ? kEmpty : Hash64(name); }

private:
    constexpr void Set64(uint64_t v)
    {
        m_uiLow = uint32_t(v);
        m_uiHigh = uint32_t(v >> 32);
        m_uiZero = 0;
    }

    uint32_t m_uiLow = kEmptyLow;
    uint32_t m_uiHigh = kEmptyHigh;
    uint32_t m_uiZero = 0; // always 0; kept so saved ids have their three words
};

} // namespace ZUN

// The 64-bit id of a name by the same rule (null and "" give the empty id).
constexpr uint64_t HashName64(const char* name)
{
    return name ? ZUN::CObjectId::HashOf(std::string_view(name)) : ZUN::CObjectId::kEmpty;
}

// Order of records that begin with an id key.
template <typename Record>
constexpr bool IdRecordLess(const Record& a, const Record& b)
{
    return a.key.IsLess(b.key);
}

template <>
struct std::hash<ZUN::CObjectId> {
    size_t operator()(const ZUN::CObjectId& id) const noexcept { return size_t(id.Get64()); }
};
