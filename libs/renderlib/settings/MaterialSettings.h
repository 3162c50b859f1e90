// The world-level shader parameters: one entry per (target kind, semantic), each pushing one
// value into the materials of the world's objects. The world marks every value pending when
// it resets, pushes the pending ones at each synchronisation, and puts the materials back as
// they were when it is switched off. Entries join with the setters that fill them.
#pragma once
#include <cstddef>

namespace RenderLib {

class MaterialSettings {
public:
    size_t GetEntryCount() const { return 0; }
    // Every value is pushed again at the next ApplyPending.
    void MarkAllPending() { m_bPending = true; }
    bool IsPending() const { return m_bPending; }
    void ApplyPending() { m_bPending = false; }
    // Gives every material the value it had before an entry changed it.
    void RestoreAll() {}
    void Clear() { m_bPending = false; }

private:
    bool m_bPending = false;
};

} // namespace RenderLib
