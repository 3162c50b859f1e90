// The items of one random-object type of the database ("Categories", "LoadingDefault" ...),
// as the random picker and the menus that enumerate them read them.
#pragma once
#include <cstddef>

#include "libs/genericlib/ObjectId.h"

namespace DB {
class RandomObjectType;
}

class RandomObjectDataProvider {
public:
    // The type is looked up in the database the queries read; a type the database does not
    // list has no items.
    explicit RandomObjectDataProvider(const ZUN::CObjectId& type);
    // Over a type the caller keeps (null: no items).
    explicit RandomObjectDataProvider(const DB::RandomObjectType* type) : m_pType(type) {}

    size_t GetItemCount() const;
    // The empty id past the end.
    ZUN::CObjectId GetItem(size_t index) const;
    // How likely the item is drawn against the others; 0 past the end.
    float GetProbability(size_t index) const;

private:
    const DB::RandomObjectType* m_pType = nullptr;
};
