// Shows or hides one graphic item of a cockpit read-out: shown, its objects are visible at
// the matrices they had when the switch was set; hidden, they are invisible and moved off
// screen. An empty switch does nothing.
#pragma once
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/render/Object3d.h"

namespace GCLib {

class GraphicItem;

class ItemSwitch {
public:
    // Records the item's objects and their matrices now (nothing for null).
    void Set(GraphicItem* item);
    void Show() const;
    void Hide() const;
    bool IsEmpty() const { return m_objects.empty(); }
    GraphicItem* GetItem() const { return m_pItem; }

private:
    struct Recorded {
        ZUN::TRef<ZUN::CObject3d> object;
        ZUN::GMatrix matrix;
    };
    GraphicItem* m_pItem = nullptr;
    std::vector<Recorded> m_objects;
};

// The flicker of read-out elements with a damaged electrical system: a flag per element,
// stepped with the short-circuit level f, and a seed of its own.
class ReadoutFlicker {
public:
    void Resize(size_t count) { m_flags.assign(count, 0); }
    void Clear() { m_flags.assign(m_flags.size(), 0); }
    size_t GetCount() const { return m_flags.size(); }
    bool IsSet(size_t i) const { return i < m_flags.size() && m_flags[i]; }
    // Inverts the flag with chance 0.1 f, then clears it with chance 1 - 0.95 f.
    void Step(size_t i, float level);
    // True with chance `chance` (a draw from the seed).
    bool Draw(float chance) { return Next() < chance; }
    float Next();
    uint32_t& Seed() { return m_uiSeed; }

private:
    std::vector<uint8_t> m_flags;
    uint32_t m_uiSeed = 0;
};

} // namespace GCLib
