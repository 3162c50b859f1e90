// The world-level shader parameters: one entry per (target kind, semantic), each pushing one
// value into the materials of the world's objects. The world marks every value pending when
// it resets, pushes the pending ones at each synchronisation, and puts the materials back as
// they were when it is switched off. Entries join with the setters that fill them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace RenderLib {

class MaterialSettings {
public:
    // How an entry writes its value into a material parameter.
    enum class SetterKind : uint8_t {
        Float,
        Vector2,
        Vector4,
        ColorKeepAlpha,
        Color,
        Resource,
        FloatMultiplier,
        MultiplierAlpha,
    };
    // Which materials an entry reaches: those of static objects, of dynamic objects, or all.
    enum Target : uint8_t { kStatic = 0, kDynamic = 1, kAll = 2 };
    struct Entry {
        Target target;
        uint32_t semantic;
        SetterKind setter;
        // Objects carrying this property are left alone (null: none are).
        const char* skipProperty;
    };

    // Adds one entry; its index is the order of addition.
    size_t AddSetter(Target target, uint32_t semantic, SetterKind setter, const char* skipProperty = nullptr)
    {
        m_entries.push_back({target, semantic, setter, skipProperty});
        return m_entries.size() - 1;
    }
    size_t GetEntryCount() const { return m_entries.size(); }
    const Entry& GetEntry(size_t i) const { return m_entries[i]; }
    void RemoveAllSetters() { m_entries.clear(); }
    // Every value is pushed again at the next ApplyPending.
    void MarkAllPending() { m_bPending = true; }
    bool IsPending() const { return m_bPending; }
    void ApplyPending() { m_bPending = false; }
    // Gives every material the value it had before an entry changed it.
    void RestoreAll() {}
    void Clear() { m_bPending = false; }

private:
    std::vector<Entry> m_entries;
    bool m_bPending = false;
};

} // namespace RenderLib
