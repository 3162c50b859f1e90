// A driver in a category: how the career and the menus name a driver of a given field.
#pragma once
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"

namespace GameData {

struct DriverTuple {
    ZUN::CObjectId Category;
    ZUN::CObjectId Driver;
    ZUN_METADATA_DECLARE(DriverTuple);
};

} // namespace GameData
