// The item tables of the menu records' enumerations, in the order views list them.
#include "game/dataviews/DataViewStates.h"

namespace DataView {

// The unnamed argument only picks the overload; its value is ignored. The items and the table are
// static, so the returned pointer stays valid and every call gives the same one.
const ZUN::Metadata::XmlEnum* GetXmlEnum(ItemState)
{
    // Names are paired with values explicitly, so position means nothing: ALL is listed first but
    // has the value 99.
    static const ZUN::Metadata::XmlEnumItem kItems[] = {
        {"ALL", ALL},           {"DEFAULT", DEFAULT}, {"DISABLED", DISABLED},       {"SELECTED", SELECTED},
        {"NOT_SELECTED", NOT_SELECTED}, {"LOCKED", LOCKED}, {"HIGHLIGHTED", HIGHLIGHTED},
        {"MAX_ALLOWED_STATES", MAX_ALLOWED_STATES}};
    static const ZUN::Metadata::XmlEnum kTable(kItems);
    return &kTable;
}

const ZUN::Metadata::XmlEnum* GetXmlEnum(PhotoModeState)
{
    static const ZUN::Metadata::XmlEnumItem kItems[] = {
        {"eAIMING_CAMERA", eAIMING_CAMERA}, {"eAFTER_EFFECTS", eAFTER_EFFECTS}, {"eSNAPSHOT", eSNAPSHOT}};
    static const ZUN::Metadata::XmlEnum kTable(kItems);
    return &kTable;
}

} // namespace DataView
