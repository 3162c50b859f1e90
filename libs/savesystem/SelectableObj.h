// One listed save slot as the slot list shows it: the instance's name, the slot, whether it
// was read, found damaged or is missing. The header templates derive their items from it;
// a listing without a template makes plain items that keep the files' bytes.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/TypeDescriptor.h"

namespace SaveSystem {

class SelectableObj {
public:
    static constexpr ZUN::TypeDescriptor kType{"SelectableObj", nullptr};
    virtual const ZUN::TypeDescriptor* GetTypeDescriptor() const { return &kType; }
    virtual ~SelectableObj() = default;

    enum State : int32_t { kStateNone = -1, kStateLoaded = 1, kStateCorrupted = 2, kStateMissing = 3 };

    int32_t m_iIndex = -1;
    // Shared by the copies of an item; the last one frees it.
    std::shared_ptr<const std::string> m_pInstanceName;
    int32_t m_iSlot = -1;
    State m_eState = kStateNone;

    const std::string& GetInstanceName() const
    {
        static const std::string kNone;
        return m_pInstanceName ? *m_pInstanceName : kNone;
    }
};

// An item listed without a template: the container's display texts and the bytes of every
// file read, found by file id.
class PlainSelectableObj : public SelectableObj {
public:
    static constexpr ZUN::TypeDescriptor kType{"PlainSelectableObj", &SelectableObj::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    std::u16string m_displayName;
    std::u16string m_displayDescription;
    std::map<ZUN::CObjectId, std::vector<uint8_t>> m_files;

    // The bytes of a file, or null when it was not read.
    const std::vector<uint8_t>* FindFile(const ZUN::CObjectId& id) const
    {
        auto it = m_files.find(id);
        return it == m_files.end() ? nullptr : &it->second;
    }
};

} // namespace SaveSystem
