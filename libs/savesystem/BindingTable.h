// The game objects bound to the save files of each package. A caller binds a binder to a
// file once; every request the flows run for that package then gets the bound objects in
// its targets. The table owns every binder it accepted (made with MemNew): a binder is
// deleted when it is unbound and when the table goes.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "libs/genericlib/ObjectId.h"

namespace SaveSystem {

class BaseTargetBinder;
class OperationRequest;
class SaveSystemCore;

class BindingTable {
public:
    static constexpr size_t kReservedRecords = 32;
    static constexpr size_t kReservedEntries = 8;

    BindingTable() = default;
    ~BindingTable();
    BindingTable(const BindingTable&) = delete;
    BindingTable& operator=(const BindingTable&) = delete;

    void Initialize() { m_records.reserve(kReservedRecords); }
    void SetCore(SaveSystemCore* core) { m_pCore = core; }
    // One empty binding list per configured package.
    void CreateLists();

    // False (the binder not taken) for a null binder, an unknown package or file, a special
    // text file the package does not declare or a binder of the wrong kind for it, or a
    // binder that cannot serve the file. A file that already has a binder keeps it (true).
    bool BindTarget(const ZUN::CObjectId& packageId, const ZUN::CObjectId& fileId, BaseTargetBinder* binder);
    // Every use of the binder goes; then every binder no file uses is deleted (the given one
    // at once when it was never bound).
    void UnbindTarget(BaseTargetBinder* binder);
    BaseTargetBinder* GetBinder(const ZUN::CObjectId& packageId, const ZUN::CObjectId& fileId) const;
    // The bound objects reach the request's targets; false when a bound special text file
    // could not be attached.
    bool AttachBindings(OperationRequest& request) const;

    size_t GetRecordCount() const { return m_records.size(); }

private:
    struct Record {
        int32_t uses = 0;
        BaseTargetBinder* binder = nullptr;
    };
    using BindingList = std::map<ZUN::CObjectId, BaseTargetBinder*>; // file id → binder (null: none)

    Record& RecordOf(BaseTargetBinder* binder);
    bool IsKnownFile(const ZUN::CObjectId& packageId, const ZUN::CObjectId& fileId) const;

    SaveSystemCore* m_pCore = nullptr;
    std::map<ZUN::CObjectId, BindingList> m_lists; // sorted by package id
    std::vector<Record> m_records;
};

} // namespace SaveSystem
