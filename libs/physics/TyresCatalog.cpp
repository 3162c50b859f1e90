// The tyre catalogue file: "Tyre" elements of "Terrain" entries, each with its grip,
// heating, wear and dirt, possibly copied from a tyre or terrain entry read before it.
#include "libs/physics/TyresCatalog.h"

#include <string>

#include "libs/collisionlib/PhysicsLog.h"
#include "libs/physics/XmlText.h"
#include "libs/xmllib/XMLParser.h"

namespace Physics {

using TerrainSpecificProperties = TyreProperties::TerrainSpecificProperties;
namespace X = XmlText;

class TyresCatalogParser : public XMLParser {
public:
    explicit TyresCatalogParser(TyresCatalog& catalog) : m_roCatalog(catalog) {}
    bool Parse(CXR_XmlElement* root) override;

private:
    bool Fail(const CXR_XmlElement& element, const char* why)
    {
        m_roCatalog.m_sLastError = m_roCatalog.m_sFileName + ": " + X::Name(element) + ": " + why;
        g_physicsLog.Log(1, "TyresCatalog: %s", m_roCatalog.m_sLastError.c_str());
        return true;
    }
    bool ParseTyre(const CXR_XmlElement& e);
    bool ParseTerrain(const CXR_XmlElement& e, TyreProperties& tyre);
    bool ParseGrip(const CXR_XmlElement& e, TyreProperties::GripProperties& grip);
    bool ParseHeating(const CXR_XmlElement& e, TyreProperties::HeatingProperties& heating);
    bool ParseDecay(const CXR_XmlElement& e, TyreProperties::DecayProperties& decay);
    bool ParseDirt(const CXR_XmlElement& e, TyreProperties::DirtProperties& dirt);

    TyresCatalog& m_roCatalog;
};

bool TyresCatalog::Load(const char* fileName)
{
    m_sFileName = fileName ? fileName : "";
    m_sLastError.clear();
    TyresCatalogParser parser(*this);
    if (!parser.ParseFile(m_sFileName)) return false;
    if (m_sLastError.empty()) m_sLastError = m_sFileName + ": cannot be loaded";
    return true;
}

const TyreProperties* TyresCatalog::FindTyre(uint64_t nameHash) const
{
    auto it = m_tyres.find(nameHash);
    return it != m_tyres.end() ? &it->second : nullptr;
}

const TyreProperties* TyresCatalog::FirstTyre() const { return m_tyres.empty() ? nullptr : &m_tyres.begin()->second; }

bool TyresCatalog::AddTyre(const TyreProperties& tyre)
{
    return !m_tyres.emplace(tyre.GetId().Get64(), tyre).second;
}

bool TyresCatalogParser::Parse(CXR_XmlElement* root)
{
    if (!root) return true;
    if (X::Name(*root) != TyresCatalog::kRootElement)
        return Fail(*root, (std::string("the root must be ") + TyresCatalog::kRootElement).c_str());
    const CXR_XmlElement* tyre = X::FirstElement(*root);
    if (!tyre) return Fail(*root, "no Tyre");
    for (; tyre; tyre = X::NextElementAfter(*tyre)) {
        if (X::Name(*tyre) != "Tyre") return Fail(*tyre, "only Tyre elements may stand here");
        if (ParseTyre(*tyre)) return true;
    }
    return false;
}

bool TyresCatalogParser::ParseTyre(const CXR_XmlElement& e)
{
    TyreProperties tyre;
    const ZUN::TString overrides = X::Attribute(e, "overrides");
    if (!overrides.empty()) {
        const TyreProperties* base = m_roCatalog.FindTyre(ZUN::CObjectId::HashOf(overrides));
        if (!base) return Fail(e, ("overrides a tyre not read before it: " + overrides).c_str());
        tyre = *base;
    }
    if (tyre.SetName(X::Attribute(e, "name").c_str())) return Fail(e, "a Tyre needs a name");
    const CXR_XmlElement* terrain = X::FirstElement(e);
    if (!terrain && overrides.empty()) return Fail(e, "a Tyre without Terrain entries must override another");
    for (; terrain; terrain = X::NextElementAfter(*terrain)) {
        if (X::Name(*terrain) != "Terrain") return Fail(*terrain, "only Terrain elements may stand in a Tyre");
        if (ParseTerrain(*terrain, tyre)) return true;
    }
    if (m_roCatalog.AddTyre(tyre)) return Fail(e, ("a second tyre named " + tyre.GetName()).c_str());
    return false;
}

bool TyresCatalogParser::ParseTerrain(const CXR_XmlElement& e, TyreProperties& tyre)
{
    const ZUN::TString condition = X::Attribute(e, "condition");
    const ZUN::TString name = X::Attribute(e, "name");
    if (condition.empty() || name.empty()) return Fail(e, "a Terrain needs a name and a condition");
    const ZUN::CObjectId nameId(name), conditionId(condition);

    TerrainSpecificProperties entry;
    // A second entry for the same pair goes on from the first.
    if (const TerrainSpecificProperties* existing = tyre.Find(nameId, conditionId)) entry = *existing;
    const ZUN::TString overridesTerrain = X::Attribute(e, "overridesTerrain");
    if (!overridesTerrain.empty()) {
        const ZUN::TString overridesCondition = X::Attribute(e, "overridesCondition");
        const ZUN::CObjectId baseTerrain(overridesTerrain);
        const ZUN::CObjectId baseCondition = overridesCondition.empty() ? conditionId : ZUN::CObjectId(overridesCondition);
        if (overridesCondition.empty() && baseTerrain == nameId) return Fail(e, "a Terrain cannot override itself");
        const TerrainSpecificProperties* base = tyre.Find(baseTerrain, baseCondition);
        if (!base) return Fail(e, ("overrides a terrain not read before it: " + overridesTerrain).c_str());
        entry = *base;
    }
    entry.m_name = nameId;
    entry.m_condition = conditionId;
    ZUN::TString isDefault = X::Attribute(e, "isDefault");
    for (char& ch : isDefault) ch = char(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);

    const CXR_XmlElement* part = X::FirstElement(e);
    if (!part && overridesTerrain.empty()) return Fail(e, "a Terrain without records must override another");
    for (; part; part = X::NextElementAfter(*part)) {
        const ZUN::TString kind = X::Name(*part);
        bool failed;
        if (kind == "Grip") failed = ParseGrip(*part, entry.m_grip);
        else if (kind == "Heating") failed = ParseHeating(*part, entry.m_heating);
        else if (kind == "Decay") failed = ParseDecay(*part, entry.m_decay);
        else if (kind == "Dirt") failed = ParseDirt(*part, entry.m_dirt);
        else failed = Fail(*part, "only Grip, Heating, Decay and Dirt may stand in a Terrain");
        if (failed) return true;
    }
    tyre.Set(entry);
    if (isDefault == "true") tyre.SetDefault(nameId, conditionId);
    return false;
}

bool TyresCatalogParser::ParseGrip(const CXR_XmlElement& e, TyreProperties::GripProperties& grip)
{
    for (const CXR_XmlElement* c = X::FirstElement(e); c; c = X::NextElementAfter(*c)) {
        const ZUN::TString kind = X::Name(*c);
        if (kind == "LongitudinalGrip" || kind == "SideGrip") {
            TyreProperties::GripProperties::Grip& curve = kind == "SideGrip" ? grip.sideGrip : grip.longitudinalGrip;
            // A missing attribute keeps the value the entry started with.
            const struct {
                const char* key;
                float* value;
            } fields[] = {{"gripPeak", &curve.peakValue},
                          {"slipThreshold", &curve.slipThreshold},
                          {"gripReduction", &curve.gripReduction}};
            for (const auto& f : fields) {
                const ZUN::TString text = X::Attribute(*c, f.key);
                if (!text.empty()) *f.value = X::Number(text);
            }
        } else if (kind == "ColdTyreGripPercentage") {
            grip.coldTyreGripPercentage = X::Fraction(c->GetFloat(0.0f));
        } else if (kind == "WornOutTyreGripPercentage") {
            grip.wornOutTyreGripPercentage = X::Fraction(c->GetFloat(0.0f));
        } else if (kind != "RealismPercentage" && kind != "MaxGrip") {
            return Fail(*c, "not a part of a Grip");
        }
    }
    grip.longitudinalGrip.ComputeFinalValues();
    grip.sideGrip.ComputeFinalValues();
    return false;
}

namespace {

struct NumberField {
    const char* element;
    float* value;
};

// Sets each field whose element is a child; false on an element of another name.
template <size_t N>
bool ReadNumbers(const CXR_XmlElement& e, const NumberField (&fields)[N], const CXR_XmlElement** unknown)
{
    for (const CXR_XmlElement* c = X::FirstElement(e); c; c = X::NextElementAfter(*c)) {
        const ZUN::TString kind = X::Name(*c);
        const NumberField* field = nullptr;
        for (const NumberField& f : fields)
            if (kind == f.element) field = &f;
        if (!field) {
            *unknown = c;
            return false;
        }
        *field->value = c->GetFloat(0.0f);
    }
    return true;
}

} // namespace

bool TyresCatalogParser::ParseHeating(const CXR_XmlElement& e, TyreProperties::HeatingProperties& h)
{
    const NumberField fields[] = {{"MaxHeating", &h.maxHeating},
                                  {"HeatingSpeed", &h.heatingSpeed},
                                  {"CoolingSpeed", &h.coolingSpeed},
                                  {"HeatingSpeedSkidding", &h.heatingSpeedSkidding},
                                  {"CoolingSpeedSkidding", &h.coolingSpeedSkidding}};
    const CXR_XmlElement* unknown = nullptr;
    return ReadNumbers(e, fields, &unknown) ? false : Fail(*unknown, "not a part of a Heating");
}

bool TyresCatalogParser::ParseDecay(const CXR_XmlElement& e, TyreProperties::DecayProperties& d)
{
    const NumberField fields[] = {{"Linearity", &d.linearity},
                                  {"StartDistance", &d.startDistance},
                                  {"SkidDecayFraction", &d.skidDecayFraction},
                                  {"SkidDecayFactor", &d.skidDecayFactor},
                                  {"BurnOutDecayFactor", &d.burnOutDecayFactor}};
    const CXR_XmlElement* unknown = nullptr;
    return ReadNumbers(e, fields, &unknown) ? false : Fail(*unknown, "not a part of a Decay");
}

bool TyresCatalogParser::ParseDirt(const CXR_XmlElement& e, TyreProperties::DirtProperties& d)
{
    for (const CXR_XmlElement* c = X::FirstElement(e); c; c = X::NextElementAfter(*c)) {
        const ZUN::TString kind = X::Name(*c);
        if (kind == "GripPercentage") d.gripPercentage = X::Fraction(c->GetFloat(0.0f));
        else if (kind == "DistanceToCover") d.distanceToCover = c->GetFloat(0.0f);
        else return Fail(*c, "not a part of a Dirt");
    }
    return false;
}

} // namespace Physics
