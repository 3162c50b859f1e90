// Keys of element records that their constructors leave unset: a tuning file must give
// them, and one that leaves any out is reported (the value then starts at zero).
#pragma once
#include <string>

class CXR_XmlElement;

namespace Physics {

// The keys the "VehicleElement" children of a tuning file's root leave out among those their
// record's constructor does not set, as "ID.key" separated by spaces; empty when none.
std::string ListMissingElementKeys(const CXR_XmlElement& root);

} // namespace Physics
