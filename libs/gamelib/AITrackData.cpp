/*
 * Turns a track's "AI" element into grip factors, speed zones, help overrides and racing-line
 * parameters, and answers the lookups on them. Read works on a copy and assigns it back only at
 * the end, so the first bad value makes it return with the object untouched. Attributes that are
 * absent keep the value already in their field, which makes the starting value of each record
 * matter. The lookups scan their lists in file order, and the first match wins.
 */
#include "libs/gamelib/AITrackData.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "libs/xmllib/XmlElement.h"

namespace {

bool Named(const CXR_XmlElement& e, const char* name) { return XmlNames::EqualsUtf8(e.GetNameView(), name, true); }

// An attribute that is absent keeps `out`; false when it is there but no finite number.
bool ReadAttribute(const CXR_XmlElement& e, const char* name, float& out)
{
    const char16_t* text = e.FindAttribute(std::string_view(name));
    if (!text) return true;
    const std::string s = XmlNames::NarrowAscii(text, 64);
    const char* begin = s.c_str();
    char* end = nullptr;
    const double v = std::strtod(begin, &end);
    // No digits were consumed, as with an empty text or "abc".
    if (end == begin) return false;
    while (*end == ' ' || *end == '\t') ++end;
    // The whole text must be the number, apart from blanks after it: "1.5 " passes, "1.5m" does
    // not. strtod also accepts "inf" and "nan", hence the finite test, and the size limit keeps
    // the value well within a float.
    if (*end != '\0' || !std::isfinite(v) || std::fabs(v) > 1e9) return false;
    out = float(v);
    return true;
}

ZUN::CObjectId IdAttribute(const CXR_XmlElement& e, const char* name)
{
    // An absent and an empty attribute both give the null id, which for a zone list means any
    // category.
    const char16_t* text = e.FindAttribute(std::string_view(name));
    const std::string s = text ? XmlNames::NarrowAscii(text, 256) : std::string();
    return s.empty() ? ZUN::CObjectId() : ZUN::CObjectId(std::string_view(s));
}

// Returns false in every case, so that callers can report and leave in one statement; `error` may
// be null.
bool Fail(std::string* error, const std::string& what)
{
    if (error) *error = "AI: " + what;
    return false;
}

} // namespace

std::string AITrackData::CheckRange(const char* element, const char* key, float value)
{
    for (const Range& r : kRanges) {
        if (std::strcmp(r.element, element) != 0 || std::strcmp(r.key, key) != 0) continue;
        // Both ends belong to the range. A NaN fails both comparisons and is therefore reported as
        // out of range.
        if (value >= r.min && value <= r.max) return std::string();
        char text[160];
        // A dry grip of 0.1 gives "Grip: Dry is 0.1, not within 0.2 to 3".
        std::snprintf(text, sizeof(text), "%s: %s is %g, not within %g to %g", element, key, double(value),
                      double(r.min), double(r.max));
        return text;
    }
    return std::string();
}

float AITrackData::GetGrip(const ZUN::CObjectId& vehicle, bool wet) const
{
    for (const VehicleGrip& g : Grips)
        if (g.Vehicle == vehicle) return wet ? g.Wet : g.Dry;
    return wet ? DefaultGrip.Wet : DefaultGrip.Dry;
}

const AITrackData::ZoneList* AITrackData::FindZones(int line, const ZUN::CObjectId& category) const
{
    const ZoneList* any = nullptr;
    for (const ZoneList& z : Zones) {
        if (z.Line != line) continue;
        // A list for the exact category ends the search at once, even when a list for any category
        // stands before it; that one is only remembered. Null comes back when the line has
        // neither. The pointer leads into Zones and is valid only until that vector changes.
        if (z.Category == category && category != ZUN::CObjectId()) return &z;
        if (z.Category == ZUN::CObjectId() && !any) any = &z;
    }
    return any;
}

bool AITrackData::Read(const CXR_XmlElement& element, std::string* error)
{
    // Grips and zones start empty, so a second Read replaces them. The default grip, the helps and
    // the line parameters start from the values held, so whatever the element leaves out is kept.
    AITrackData read = *this;
    read.Grips.clear();
    read.Zones.clear();
    for (const CXR_XmlElement* e = element.GetFirstChild(); e; e = e->GetNextSibling()) {
        if (!e->IsElement()) continue;
        if (Named(*e, "Grip")) {
            VehicleGrip g;
            const bool isDefault = !e->FindAttribute(std::string_view("Vehicle"));
            // A default entry starts from the current defaults, while a vehicle's entry starts
            // from 1.0 for both values. With a default Wet of 0.8, a vehicle that gives only
            // Dry="1.2" still gets Wet 1.0.
            if (isDefault) g = read.DefaultGrip;
            else g.Vehicle = IdAttribute(*e, "Vehicle");
            if (!ReadAttribute(*e, "Dry", g.Dry) || !ReadAttribute(*e, "Wet", g.Wet))
                return Fail(error, "Grip: Dry and Wet must be numbers");
            for (const auto& [key, value] : {std::pair{"Dry", g.Dry}, std::pair{"Wet", g.Wet}})
                if (std::string fault = CheckRange("Grip", key, value); !fault.empty()) return Fail(error, fault);
            // The defaults do not count towards the limit; the 65th vehicle entry fails the whole
            // read.
            if (isDefault) read.DefaultGrip = g;
            else if (read.Grips.size() >= size_t(kMaxGrips)) return Fail(error, "Grip: more than 64 vehicles");
            else read.Grips.push_back(g);
        } else if (Named(*e, "Zones")) {
            ZoneList list;
            float line = 0.0f;
            if (!ReadAttribute(*e, "Line", line) || line < 0.0f || line > 4.0f || line != std::floor(line))
                return Fail(error, "Zones: Line must be 0 to 4");
            list.Line = int32_t(line);
            list.Category = IdAttribute(*e, "Category");
            for (const CXR_XmlElement* z = e->GetFirstChild(); z; z = z->GetNextSibling()) {
                if (!z->IsElement() || !Named(*z, "Zone")) continue;
                AISpeedZone zone;
                // Bounds that are absent stay 0 and multipliers that are absent stay 1, so a zone
                // needs to name only what it changes.
                for (const auto& [name, field] :
                     {std::pair{"Upper", &AISpeedZone::Upper}, std::pair{"Lower", &AISpeedZone::Lower},
                      std::pair{"DrySpeed", &AISpeedZone::DrySpeed}, std::pair{"WetSpeed", &AISpeedZone::WetSpeed},
                      std::pair{"DryBrake", &AISpeedZone::DryBrake}, std::pair{"WetBrake", &AISpeedZone::WetBrake}})
                    if (!ReadAttribute(*z, name, zone.*field))
                        return Fail(error, std::string("Zone: ") + name + " is not a number");
                // Equal bounds are allowed. A zone with Lower="700" and no Upper fails here, as
                // Upper is still 0.
                if (zone.Lower > zone.Upper) return Fail(error, "Zone: Lower above Upper");
                // Only the multipliers have a range; the bounds are checked for their order alone.
                for (const auto& [key, value] :
                     {std::pair{"DrySpeed", zone.DrySpeed}, std::pair{"WetSpeed", zone.WetSpeed},
                      std::pair{"DryBrake", zone.DryBrake}, std::pair{"WetBrake", zone.WetBrake}})
                    if (std::string fault = CheckRange("Zone", key, value); !fault.empty()) return Fail(error, fault);
                if (list.Zones.size() >= size_t(kMaxZones)) return Fail(error, "Zones: more than 64 zones");
                list.Zones.push_back(zone);
            }
            if (read.Zones.size() >= size_t(kMaxZoneLists)) return Fail(error, "Zones: more than 32 lists");
            read.Zones.push_back(std::move(list));
        } else if (Named(*e, "Helps")) {
            // The values go into the copy without a range check; -1 has to pass, as it stands for
            // keeping the parameter.
            Helps& h = read.HelpOverrides;
            for (const auto& [name, field] :
                 {std::pair{"AutoCountersteer_Duration", &Helps::AutoCountersteer_Duration},
                  std::pair{"AutoCountersteer_Angle", &Helps::AutoCountersteer_Angle},
                  std::pair{"AutoCountersteer_TargetAngleSteerFactor", &Helps::AutoCountersteer_TargetAngleSteerFactor},
                  std::pair{"AutoBrake_Amount", &Helps::AutoBrake_Amount},
                  std::pair{"AutoBrake_ThrottleReductionFactor", &Helps::AutoBrake_ThrottleReductionFactor},
                  std::pair{"AutoBrake_HandbrakeSpeed", &Helps::AutoBrake_HandbrakeSpeed},
                  std::pair{"AutoBrake_HandBrakeMinInvRadius", &Helps::AutoBrake_HandBrakeMinInvRadius}})
                if (!ReadAttribute(*e, name, h.*field)) return Fail(error, std::string("Helps: ") + name + " is not a number");
        } else if (Named(*e, "RacingLine")) {
            RacingLine& r = read.Line;
            // Passes is a whole number but goes through the float reader; starting from the
            // current count keeps it when the attribute is absent.
            float passes = float(r.Passes);
            for (const auto& [name, field] :
                 {std::pair{"OffsetPerCurvature", &RacingLine::OffsetPerCurvature},
                  std::pair{"BorderMargin", &RacingLine::BorderMargin}, std::pair{"Approach", &RacingLine::Approach},
                  std::pair{"Exit", &RacingLine::Exit}, std::pair{"Distance", &RacingLine::Distance},
                  std::pair{"Curvature", &RacingLine::Curvature}})
                if (!ReadAttribute(*e, name, r.*field))
                    return Fail(error, std::string("RacingLine: ") + name + " is not a number");
            if (!ReadAttribute(*e, "Passes", passes) || passes < 0.0f || passes > 100.0f)
                return Fail(error, "RacingLine: Passes must be 0 to 100");
            // The fraction is cut off after the range check: 2.7 gives 2 passes, while 100.5 has
            // already been refused.
            r.Passes = int32_t(passes);
        }
    }
    *this = std::move(read);
    return true;
}
