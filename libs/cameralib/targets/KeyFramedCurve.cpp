/*
 * Pairs each tangent kind with its name for the metadata, in one static table that both key types
 * share.
 */
#include "libs/cameralib/targets/KeyFramedCurve.h"

namespace cameralib {

const ZUN::Metadata::XmlEnum* GetXmlEnum(EKeyTangentKind)
{
    static const ZUN::Metadata::XmlEnumItem kItems[] = {
        {"Free", eTangentFree}, {"Smooth", eTangentSmooth}, {"Cardinal", eTangentCardinal}};
    static const ZUN::Metadata::XmlEnum kTable(kItems);
    return &kTable;
}

} // namespace cameralib
