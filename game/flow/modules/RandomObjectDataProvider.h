// The items of one random-object type of the database ("Categories", "LoadingDefault" ...)
// as a cumulative weight table: what the random pickers draw from and the menus enumerate.
#pragma once
#include <cstddef>
#include <vector>

#include "game/flow/modules/RandomObject.h"
#include "libs/genericlib/ObjectId.h"

namespace DB {
class RandomObjectType;
}

class RandomObjectDataProvider : public RandomObject::IDataProvider {
public:
    // The type is looked up in the database the queries read; a type the database does not
    // list has no entries.
    explicit RandomObjectDataProvider(const ZUN::CObjectId& type);
    // Over a type record the caller holds (null: no entries); the entries are copied.
    RandomObjectDataProvider(const ZUN::CObjectId& type, const DB::RandomObjectType* record);

    const ZUN::CObjectId* GetKey() const override { return &m_type; }
    size_t GetCount() const override { return m_entries.size(); }
    Entry GetEntry(size_t index) const override;
    size_t GetDefaultIndex() const override;
    size_t FindIndex(float value) const override;

private:
    void Fill(const DB::RandomObjectType* record);

    ZUN::CObjectId m_type;
    std::vector<Entry> m_entries;
};
