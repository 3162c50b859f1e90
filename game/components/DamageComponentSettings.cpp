/*
 * Binds the members of the damage settings records to the names they carry in the data, and
 * answers lookups on the filled records: the multiplier for a speed change, the weight of a zone
 * in a scratch effect, the index of a zone. The lookups change nothing and report a miss through
 * their return value, so the index of a zone that was not found can go straight into the weight
 * lookup, which then gives 0. A separate check walks the XML element itself, since a filled record
 * cannot tell a member left out from one given as 0.
 */
#include "game/components/DamageComponentSettings.h"

#include "libs/genericlib/MetadataRegistration.h"
#include "libs/xmllib/XmlElement.h"

ZUN_METADATA_DEFINE(WreckControllerSettings, "WreckControllerSettings")
{
    c.Member("DamageAmount", &WreckControllerSettings::DamageAmount);
    c.Member("DamageThreshold", &WreckControllerSettings::DamageThreshold);
}

ZUN_METADATA_DEFINE(DamageComponentSettings::Zone, "DamageComponentSettings::Zone")
{
    c.Member("ID", &DamageComponentSettings::Zone::ID);
    c.Member("Min", &DamageComponentSettings::Zone::Min);
    c.Member("Max", &DamageComponentSettings::Zone::Max);
    c.Member("Resistance", &DamageComponentSettings::Zone::Resistance);
    c.Member("DrawDebugInfo", &DamageComponentSettings::Zone::DrawDebugInfo);
}

ZUN_METADATA_DEFINE(DamageComponentSettings::DamageZones, "DamageComponentSettings::DamageZones")
{
    // The string names a single entry while the field holds the whole array; "Range" in SpeedRange
    // works the same way.
    c.Member("Zone", &DamageComponentSettings::DamageZones::Zones);
}

ZUN_METADATA_DEFINE(DamageComponentSettings::GraphicsEffect, "DamageComponentSettings::GraphicsEffect")
{
    c.Member("ID", &DamageComponentSettings::GraphicsEffect::ID);
    c.Member("AffectedBy", &DamageComponentSettings::GraphicsEffect::AffectedBy);
    c.Member("Weights", &DamageComponentSettings::GraphicsEffect::Weights);
}

ZUN_METADATA_DEFINE(DamageComponentSettings::Range, "DamageComponentSettings::Range")
{
    c.Member("MaxDeltaSpeed", &DamageComponentSettings::Range::MaxDeltaSpeed);
    c.Member("DamageMultiplier", &DamageComponentSettings::Range::DamageMultiplier);
}

ZUN_METADATA_DEFINE(DamageComponentSettings::SpeedRange, "DamageComponentSettings::SpeedRange")
{
    c.Member("Range", &DamageComponentSettings::SpeedRange::Ranges);
}

ZUN_METADATA_DEFINE(DamageComponentSettings, "DamageComponentSettings")
{
    c.Member("DamageZones", &DamageComponentSettings::Zones);
    c.Member("ScratchEffect", &DamageComponentSettings::ScratchEffect);
    c.Member("ScratchMultiplier", &DamageComponentSettings::ScratchMultiplier);
    c.Member("VehicleImpulseMultiplier", &DamageComponentSettings::VehicleImpulseMultiplier);
    c.Member("SpeedRanges", &DamageComponentSettings::SpeedRanges);
    c.Member("ForceUpdate", &DamageComponentSettings::ForceUpdate);
    c.Member("DamageMaxValue", &DamageComponentSettings::DamageMaxValue);
    c.Member("ScratchMaxValue", &DamageComponentSettings::ScratchMaxValue);
    c.Member("MinImpulseThreshold", &DamageComponentSettings::MinImpulseThreshold);
    c.Member("MinRelSpeedThreshold", &DamageComponentSettings::MinRelSpeedThreshold);
    c.Member("WreckControllerSettings", &DamageComponentSettings::Wreck);
}

float DamageComponentSettings::GetSpeedRangeMultiplier(float speedChange) const
{
    const float kmh = speedChange * 3.6f;
    // The first match wins, so the tops have to ascend for each range to be reachable. With tops
    // of 20 and 40, a change of 10 m/s is 36 km/h and takes the second range; a speed equal to a
    // top falls to the next range.
    for (size_t i = 0; i + 1 < kRangeCount; ++i)
        if (float(SpeedRanges.Ranges[i].MaxDeltaSpeed) > kmh) return SpeedRanges.Ranges[i].DamageMultiplier;
    // The last range's own MaxDeltaSpeed is not read: it takes whatever the others did not.
    return SpeedRanges.Ranges[kRangeCount - 1].DamageMultiplier;
}

float DamageComponentSettings::GetZoneWeight(size_t effect, size_t zone) const
{
    if (effect >= ScratchEffect.Count() || zone >= Zones.Zones.Count()) return 0.0f;
    const GraphicsEffect& e = ScratchEffect[effect];
    const ZUN::CObjectId& id = Zones.Zones[zone].ID;
    // Only the first listing of a zone counts. With three zones in AffectedBy and Weights of 0.5
    // and 0.2, the third zone weighs 1.
    for (size_t k = 0; k < e.AffectedBy.Count(); ++k)
        if (e.AffectedBy[k].IsEqual(id)) return k < e.Weights.Count() ? e.Weights[k] : 1.0f;
    return 0.0f;
}

size_t DamageComponentSettings::FindZone(const ZUN::CObjectId& id) const
{
    for (size_t i = 0; i < Zones.Zones.Count(); ++i)
        if (Zones.Zones[i].ID.IsEqual(id)) return i;
    return Zones.Zones.Count();
}

std::vector<std::string> DamageComponentSettings::FindMissingMembers(const CXR_XmlElement* root)
{
    // These names must match the ones registered above. Members that start with a meaningful
    // default, such as DamageMaxValue at 100, are not listed.
    static const char* const kOwn[] = {"ScratchMultiplier", "VehicleImpulseMultiplier", "MinImpulseThreshold",
                                       "MinRelSpeedThreshold"};
    static const char* const kWreck[] = {"DamageAmount", "DamageThreshold"};
    constexpr std::string_view kWreckRecord = "WreckControllerSettings";
    std::vector<std::string> missing;
    if (!root) return missing;
    // Names compare as the loader compares them: letter case counts.
    const auto child = [](const CXR_XmlElement* e, std::string_view name) -> const CXR_XmlElement* {
        for (const CXR_XmlElement* c = e ? e->GetFirstChild() : nullptr; c; c = c->GetNextSibling())
            if (const char16_t* n = c->IsText() || c->IsComment() ? nullptr : c->GetName())
                if (XmlNames::EqualsUtf8(n, name)) return c;
        return nullptr;
    };
    // Only presence is tested, so a member with an empty or unreadable value still counts as
    // given.
    const auto given = [&](const CXR_XmlElement* e, std::string_view name) {
        return e && (e->HasAttribute(name) || child(e, name));
    };
    for (const char* name : kOwn)
        if (!given(root, name)) missing.emplace_back(name);
    // Null when the whole record is absent; both of its members are then reported.
    const CXR_XmlElement* wreck = child(root, kWreckRecord);
    for (const char* name : kWreck)
        if (!given(wreck, name)) missing.push_back(std::string(kWreckRecord) + "." + name);
    return missing;
}
