// The save layer's small state: the autosave switch, the package and instance name of the
// running operation, and each package's current instance (the one the steps work on when
// the operation names none).
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "libs/genericlib/ObjectId.h"
#include "libs/savesystem/PackageDescriptor.h"

namespace SaveSystem {

class LayerState {
public:
    static constexpr size_t kMaxOperationName = 255;
    static constexpr size_t kMaxInstanceName = 31;

    struct CurrentInstance {
        std::string name; // empty: none
        int32_t slot = -1;
    };

    // Autosave on, every package runnable, every current instance empty, no operation.
    void Reset();
    // One entry per package in both tables, in list order; an id already present is
    // overwritten.
    void PreparePackages(const std::vector<PackageDescriptor>& packages);

    bool IsAutosaveEnabled() const { return m_bAutosaveEnabled != 0; }
    void SetAutosaveEnabled(bool enabled) { m_bAutosaveEnabled = enabled ? 1 : 0; }
    // Whether a flow may run for the package: the null id always, a configured one while
    // its run flag is set.
    bool MayRun(const ZUN::CObjectId& packageId) const;

    // The operation's package; the name only when one is given (otherwise it stays).
    void BeginOperation(const ZUN::CObjectId& packageId, const char* instanceName);
    void EndOperation();
    const ZUN::CObjectId& GetOperationPackage() const { return m_operationPackage; }
    const std::string& GetOperationName() const { return m_operationName; }

    // Null for a package that is not configured.
    CurrentInstance* FindCurrentInstance(const ZUN::CObjectId& packageId);
    const CurrentInstance* FindCurrentInstance(const ZUN::CObjectId& packageId) const;
    // Keeps at most 31 characters of the name.
    bool SetCurrentInstance(const ZUN::CObjectId& packageId, const std::string& name, int32_t slot);

private:
    uint8_t m_bAutosaveEnabled = 1;
    ZUN::CObjectId m_operationPackage;
    std::string m_operationName;
    std::map<ZUN::CObjectId, uint8_t> m_runFlags;                // sorted by package id
    std::map<ZUN::CObjectId, CurrentInstance> m_currentInstances; // sorted by package id
};

} // namespace SaveSystem
