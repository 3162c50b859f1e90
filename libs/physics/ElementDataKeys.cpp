// The element keys without a constructor value.
#include "libs/physics/ElementDataKeys.h"

#include <string_view>

#include "libs/xmllib/XmlElement.h"

namespace Physics {

namespace {

// Goes through the direct children of a tuning file's root, looks up the class of each
// VehicleElement in a fixed table and collects the table's keys that the element does not give.
// Classes that are not in the table add nothing. The file's UTF-16 text passes through Narrow
// first, so that it can be compared with the table's plain strings.
struct RecordKeys {
    std::string_view classId;
    std::initializer_list<const char*> keys;
};

const RecordKeys kRecords[] = {
    {"HandlebarBikeInputHandler::Properties",
     {"SteadySteerCounterSteerFactor", "LoadMinPercentage", "LoadMaxPercentage", "LoadSmorz"}},
    {"OldPhysicsBikeInputHandler::Properties",
     {"BrakeLeaveTrajectory", "HardLeanSpeed1", "HardLeanSpeed2", "CounterSteerReactionTime", "SteerLinearity"}},
    // The physics rider's record has no defaults at all.
    {"Rider::Properties", {"Mass", "Stiffness", "AngularStiffness", "Damp", "AngularDamp", "Offset"}},
};

// Null gives an empty string, and a unit outside ASCII becomes a question mark.
std::string Narrow(const char16_t* text)
{
    std::string out;
    for (; text && *text; ++text) out += *text < 0x80 ? char(*text) : '?';
    return out;
}

} // namespace

std::string ListMissingElementKeys(const CXR_XmlElement& root)
{
    std::string missing;
    for (const CXR_XmlElement* e = root.GetFirstChild(); e; e = e->GetNextSibling()) {
        if (e->GetNameView() != u"VehicleElement") continue;
        const std::string classId = Narrow(e->GetAttribute("ClassID"));
        for (const RecordKeys& record : kRecords) {
            if (record.classId != classId) continue;
            for (const char* key : record.keys) {
                // A key may be given as an attribute or as a child element.
                if (e->HasAttribute(std::string_view(key)) || e->FindChild(std::string_view(key))) continue;
                if (!missing.empty()) missing += ' ';
                // An element with the ID R1 that lacks Mass and Damp adds "R1.Mass R1.Damp", in
                // table order.
                missing += Narrow(e->GetAttribute("ID")) + "." + key;
            }
        }
    }
    return missing;
}

} // namespace Physics
