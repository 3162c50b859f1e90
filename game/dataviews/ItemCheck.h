// A question a page asks of the player's belongings: whether an item of a kind (a car, a
// livery ...) passes, for instance whether the player owns it. Lists offered by the pages
// keep only the items that pass.
#pragma once
#include <cstdint>

#include "libs/genericlib/ObjectId.h"

namespace DataView {

class ItemCheck {
public:
    // The kind of a career car.
    static constexpr int32_t kCareerVehicle = 2;

    virtual ~ItemCheck() = default;
    virtual bool Check(int32_t kind, const ZUN::CObjectId& item) const = 0;
};

} // namespace DataView
