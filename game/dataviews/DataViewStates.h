// The two enumerations of the menu records: the visual state of a listed item (the names
// of the movie player's multi-state objects) and the step of the photo mode.
#pragma once
#include <cstdint>

#include "libs/genericlib/MetadataEnum.h"

namespace DataView {

enum ItemState : int32_t {
    ALL = 99,
    DEFAULT = 0,
    DISABLED = 1,
    SELECTED = 2,
    NOT_SELECTED = 3,
    LOCKED = 4,
    HIGHLIGHTED = 5,
    // No state has the value 6.
    MAX_ALLOWED_STATES = 7,
};
const ZUN::Metadata::XmlEnum* GetXmlEnum(ItemState);

enum PhotoModeState : int32_t {
    eAIMING_CAMERA = 0,
    eAFTER_EFFECTS = 1,
    eSNAPSHOT = 2,
};
const ZUN::Metadata::XmlEnum* GetXmlEnum(PhotoModeState);

} // namespace DataView
