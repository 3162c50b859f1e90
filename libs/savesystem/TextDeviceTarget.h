// The player's own name or description of a save ("CustomName", "CustomDescription"): the
// device writes it into the container's display texts and hands it back on a load.
#pragma once
#include <cstdint>
#include <string>

#include "libs/savesystem/BaseTarget.h"

namespace SaveSystem {

class TextDeviceTarget : public DeviceTarget {
public:
    enum Kind : int32_t { kUnbound = 0, kWide = 1, kNarrow = 2 };

    // A caller's wide buffer of `capacity` characters.
    void BindWide(char16_t* buffer, uint64_t capacity);
    void BindNarrow(std::string* text);
    Kind GetKind() const { return m_eKind; }

    // Stores a text read from the container; false when nothing is bound.
    bool SetText(const char16_t* text, size_t limit);
    // The bound text as UTF-16 (empty when nothing is bound).
    std::u16string GetText() const;

private:
    std::string* m_pNarrow = nullptr;
    char16_t* m_pWide = nullptr;
    uint64_t m_uiCapacity = 0;
    Kind m_eKind = kUnbound;
};

} // namespace SaveSystem
