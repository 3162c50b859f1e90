// Binds a text: the instance's own name or description, or a "memory" file holding the
// text's raw characters.
#pragma once
#include <cstdint>
#include <string>

#include "libs/savesystem/BaseTargetBinder.h"

namespace SaveSystem {

class TextTargetBinder : public BaseTargetBinder {
public:
    static constexpr ZUN::TypeDescriptor kType{"TextTargetBinder", &BaseTargetBinder::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // A new binder from the engine allocator (the caller owns it); null when the
    // allocation fails.
    static TextTargetBinder* Create();

    // Set directly by the user; `length` counts the wide buffer's characters or the raw
    // buffer's bytes.
    std::string* m_pNarrow = nullptr;
    char16_t* m_pWide = nullptr;
    void* m_pRaw = nullptr;
    uint64_t* m_pBytesUsed = nullptr;
    uint64_t m_uiLength = 0;

    bool HandlesTextId(const ZUN::CObjectId& id) const override;
    bool AcceptsContent(int32_t content) const override { return content == kContentMemory; }
    bool Bind(BaseTarget* target) override;
};

} // namespace SaveSystem
