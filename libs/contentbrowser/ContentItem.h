// One entry of a browsed collection (a save instance, a file): a lightweight item that can
// hold a preview once loaded and drop it again while the session keeps the item.
#pragma once
#include <cstdint>
#include <string_view>

#include "libs/genericlib/TypeDescriptor.h"

class ContentItem {
public:
    static constexpr ZUN::TypeDescriptor kType{"ContentItem", nullptr};
    // Room for the stored entry's name, terminator included; longer names are cut.
    static constexpr size_t kNameSize = 64;

    explicit ContentItem(std::string_view name);
    ContentItem(const ContentItem&) = delete;
    ContentItem& operator=(const ContentItem&) = delete;

    virtual const ZUN::TypeDescriptor* GetTypeDescriptor() const { return &kType; }
    virtual ~ContentItem() = default;
    // A corrupted item counts as loaded in the concrete kinds: it is never read again.
    virtual bool IsLoaded() const = 0;
    virtual bool HasPreview() const = 0;
    virtual int32_t GetKind() const = 0;
    // Drops the loaded preview; the item stays.
    virtual void Unload() {}

    const char* GetName() const { return m_szName; }
    // Storage found the entry but could not read it.
    bool IsCorrupted() const { return m_bCorrupted; }
    void SetCorrupted() { m_bCorrupted = true; }

private:
    char m_szName[kNameSize];
    bool m_bCorrupted = false;
};
