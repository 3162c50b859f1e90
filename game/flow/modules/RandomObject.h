// What a random picker draws from: the items of one random-object type as a table of
// cumulative weights, searched with a uniform value.
#pragma once
#include <cstddef>

#include "libs/genericlib/ObjectId.h"

namespace RandomObject {

class IDataProvider {
public:
    // Two cumulative weights this close are one: a drawn value this close to an entry's
    // weight still falls on that entry.
    static constexpr float kWeightTolerance = 0.001f;
    struct Entry {
        ZUN::CObjectId id;
        // This item's weight plus the weights of every item before it.
        float cumulativeWeight = 0.0f;
        bool isDefault = false;
    };

    virtual ~IDataProvider() = default;
    // The random-object type the table is of.
    virtual const ZUN::CObjectId* GetKey() const = 0;
    virtual size_t GetCount() const = 0;
    // An entry with the empty id past the end.
    virtual Entry GetEntry(size_t index) const = 0;
    // The first entry marked default; 0 when none is (or there are none).
    virtual size_t GetDefaultIndex() const = 0;
    // The first entry whose cumulative weight is above the value or within 0.001 of it; 0
    // when none is.
    virtual size_t FindIndex(float value) const = 0;
};

} // namespace RandomObject
