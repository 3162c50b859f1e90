// The list every database record kind is kept in: packages in id order (or in the order
// a predicate gives), each package's records in file order. A record's running index
// counts the packages in order, then its package's records; the first record in that order
// answers for its id, so a record read twice keeps answering with its first copy. Look-ups
// by id go through an index of the ids, sorted and rebuilt whenever a package is read or
// removed; each id holds its first record there.
//
// A record type R is default-constructible and has
//     void LoadFromXml(const CXR_XmlElement* element);   // fills the record from its element
//     const ZUN::CObjectId& GetId() const;                // its key
#pragma once
#include <cstddef>

#include "libs/db/DataContentPackages.h"
#include "libs/db/DataContentRecordList.h"
#include "libs/db/IDataContentList.h"
#include "libs/genericlib/Memory.h"

namespace DB {

// The typed face of a record list: the reading, the index and the walks are the untyped
// list's, compiled once (DataContentRecordList); a kind adds four small functions of its own.
template <typename R>
class TDataContentList : public DataContentRecordList {
public:
    explicit TDataContentList(const char16_t* tag) : DataContentRecordList(tag, kKind) {}

    // The record at a running index; null past the end.
    R* GetItem(size_t index) const { return static_cast<R*>(GetRecordAt(index)); }
    // The first record with that key; null when none.
    R* FindItem(const ZUN::CObjectId& id) const
    {
        void* record = nullptr;
        size_t index = 0, package = 0;
        return FindFirstRecord(id, &record, &index, &package) ? static_cast<R*>(record) : nullptr;
    }
    // The running index of the first record with that key; 0 (the first record's) when none.
    size_t GetItemIndex(const ZUN::CObjectId& id) const
    {
        void* record = nullptr;
        size_t index = 0, package = 0;
        return FindFirstRecord(id, &record, &index, &package) ? index : 0;
    }
    // The id of the package holding the first record with that key; the empty id when none.
    const ZUN::CObjectId& FindItemPackage(const ZUN::CObjectId& id) const
    {
        void* record = nullptr;
        size_t index = 0, package = 0;
        return FindFirstRecord(id, &record, &index, &package) ? m_packages[package].id : GetSharedEmptyId();
    }
    // The first record the test accepts, in walk order; null when none.
    template <typename Test>
    R* FindItemIf(Test&& test) const
    {
        void* const* e = this->FindEntry([&](void* r) { return test(*static_cast<R*>(r)); });
        return e ? static_cast<R*>(*e) : nullptr;
    }

private:
    static void* CreateRecord() { return MemNew<R>(); }
    static void LoadRecord(void* record, const CXR_XmlElement* element) { static_cast<R*>(record)->LoadFromXml(element); }
    static void DestroyRecord(void* record) { MemDeleteObject(static_cast<R*>(record)); }
    static ZUN::CObjectId RecordId(const void* record) { return static_cast<const R*>(record)->GetId(); }
    static constexpr DataContentRecordKind kKind{&CreateRecord, &LoadRecord, &DestroyRecord, &RecordId};
};

} // namespace DB
