// The engine world of a scene file that carries a potentially-visible-set database: which
// of its objects can be seen from where. The stand-in answers with the set its tests script.
#pragma once
#include <cstdint>
#include <vector>

#include "libs/genericlib/GrowableArray.h"
#include "platform/render/World.h"

namespace ZUN {

class CPVSWorld : public CWorld {
public:
    // Object indices seen from anywhere this frame, in any order.
    void SetVisibleSet(std::vector<uint32_t> indices) { m_visible = std::move(indices); }
    const std::vector<uint32_t>& GetVisibleSet() const { return m_visible; }
    // Appends the indices in [first, end) the camera sees to `out`, in the set's order;
    // `threshold` as for the scenes' visibility objects (0: every cell seen at all).
    void ComputeVisibilityRange(const CCamera* camera, uint32_t first, uint32_t end, CGrowableArray<uint32_t>& out,
                                uint8_t threshold) const;
    uint32_t GetRangeQueryCount() const { return m_rangeQueries; }
    // Named runs of object indices, first to last ("Static": the track's static objects).
    void SetNamedRange(const char* name, uint32_t first, uint32_t last);
    // False, outputs untouched, for a name the world does not have.
    bool FindNamedRange(const char* name, uint32_t* first, uint32_t* last) const;

private:
    struct NamedRange {
        uint64_t id;
        uint32_t first, last;
    };
    std::vector<NamedRange> m_ranges;
    std::vector<uint32_t> m_visible;
    mutable uint32_t m_rangeQueries = 0;
};

} // namespace ZUN
