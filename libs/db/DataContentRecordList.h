// The work of every database record list done once for all record kinds: records read
// package by package, removed with their package, walked in running order and found by id
// through a sorted index. A typed list (TDataContentList) hands over what its record kind
// does: make one, fill it from its element, destroy it, give its id.
#pragma once
#include <cstddef>

#include "libs/db/DataContentPackages.h"
#include "libs/db/IDataContentList.h"

namespace DB {

// What a list's record type does, in functions of an untyped record.
struct DataContentRecordKind {
    void* (*create)();                                  // null when out of memory
    void (*load)(void* record, const CXR_XmlElement* element);
    void (*destroy)(void* record);
    ZUN::CObjectId (*idOf)(const void* record);
};

class DataContentRecordList : public IDataContentList, public DataContentPackages<void*> {
public:
    void ReadPackage(const CXR_XmlElement* root, const ZUN::CObjectId& packageId) override;
    void UnloadPackage(const ZUN::CObjectId& packageId) override;

protected:
    DataContentRecordList(const char16_t* tag, const DataContentRecordKind& kind) : m_tag(tag), m_kind(kind) {}
    ~DataContentRecordList() override;

    // The record at a running index; null past the end.
    void* GetRecordAt(size_t index) const;
    // The first record in walk order with that id, its running index and its package's index
    // (false when none).
    bool FindFirstRecord(const ZUN::CObjectId& id, void** record, size_t* runningIndex, size_t* package) const;

private:
    struct IdEntry {
        ZUN::CObjectId id;
        void* record = nullptr;
        size_t runningIndex = 0;
        size_t package = 0;
    };

    // Every record's id with its place, in id order; of equal ids only the first in walk
    // order stays (a stable sort keeps walk order among equals).
    void RebuildIdIndex();
    void DestroyRecords(DataContentPackage<void*>& p);

    const char16_t* m_tag;
    const DataContentRecordKind& m_kind;
    ZUN::CGrowableArray<IdEntry> m_aIdIndex;
    bool m_bIdIndexBuilt = false;
};

} // namespace DB
