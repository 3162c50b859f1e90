// What every save device keeps: the instances of each configured package that exist, with
// the slots each multi-slot instance holds. Queries of the main thread and requests of the
// worker meet here, so the list has its own lock.
#pragma once
#include <bitset>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "libs/genericlib/ObjectId.h"
#include "libs/savesystem/PackageDescriptor.h"

namespace SaveSystem {

class BaseSaveDevice {
public:
    static constexpr size_t kMaxSlots = 256;
    struct InstanceRecord {
        int32_t state = 1;
        std::bitset<kMaxSlots> slots;
    };

    virtual ~BaseSaveDevice() = default;

    // A record's state; 3 when the package or the name is not listed.
    int32_t InstanceState(const ZUN::CObjectId& packageId, const std::string& name) const;
    // The listed names of a package, in name order (empty when it is unknown).
    std::vector<std::string> ListedInstances(const ZUN::CObjectId& packageId) const;
    bool IsPackageListed(const ZUN::CObjectId& packageId) const;
    // The listed instances of a package with their slots, in name order.
    std::vector<std::pair<std::string, InstanceRecord>> ListedRecords(const ZUN::CObjectId& packageId) const;

protected:
    struct PackageEntry {
        const PackageDescriptor* package = nullptr;
        std::map<std::string, InstanceRecord> instances;
    };

    mutable std::recursive_mutex m_listLock;
    std::map<ZUN::CObjectId, PackageEntry> m_instanceList;
};

} // namespace SaveSystem
