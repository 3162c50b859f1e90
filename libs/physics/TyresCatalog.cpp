// The tyre catalogue file: "Tyre" elements of "Terrain" entries, each with its grip,
// heating, wear and dirt, possibly copied from a tyre or terrain entry read before it.
#include "libs/physics/TyresCatalog.h"

#include <string>

#include "libs/collisionlib/PhysicsLog.h"
#include "libs/physics/RangeRow.h"
#include "libs/physics/XmlText.h"
#include "libs/xmllib/XMLParser.h"

namespace Physics {

using TerrainSpecificProperties = TyreProperties::TerrainSpecificProperties;
namespace X = XmlText;

// Reads one tyre catalogue file into the catalogue's map of tyre types. TyresCatalog::Load runs a
// parser whose Parse walks from the root through Tyre and Terrain down to the grip, heating, decay
// and dirt records, and a tyre joins the map once its whole element has been read. Entries can
// start as copies of entries read before them, so the order in the file matters. The parse methods
// return true on failure: Fail writes the reason into the catalogue and the callers pass the true
// up until Load returns it.
class TyresCatalogParser : public XMLParser {
public:
    explicit TyresCatalogParser(TyresCatalog& catalog) : m_roCatalog(catalog) {}
    bool Parse(CXR_XmlElement* root) override;

private:
    // Returns true so that a caller can refuse an element with one return statement. The reason
    // goes to the catalogue because the parser is gone when Load returns.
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
    // False is success here, as in the parse methods. The map is not cleared first, so tyres from
    // an earlier Load stay and a name repeated from it is refused.
    if (!parser.ParseFile(m_sFileName)) return false;
    // Still empty after a failure when no element could be blamed through Fail, such as on a null
    // root.
    if (m_sLastError.empty()) m_sLastError = m_sFileName + ": cannot be loaded";
    return true;
}

const TyreProperties* TyresCatalog::FindTyre(uint64_t nameHash) const
{
    auto it = m_tyres.find(nameHash);
    // The pointer stays good while more tyres are added, since a std::map does not move its
    // entries on insertion.
    return it != m_tyres.end() ? &it->second : nullptr;
}

const TyreProperties* TyresCatalog::FirstTyre() const { return m_tyres.empty() ? nullptr : &m_tyres.begin()->second; }

bool TyresCatalog::AddTyre(const TyreProperties& tyre)
{
    // emplace leaves an existing entry alone and reports false in second, which is turned round
    // here to mean failure. The key is the name's hash, so two names with the same hash count as
    // one tyre.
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
        // The base has to stand earlier in the file, since the lookup sees only tyres already
        // added to the map.
        const TyreProperties* base = m_roCatalog.FindTyre(ZUN::CObjectId::HashOf(overrides));
        if (!base) return Fail(e, ("overrides a tyre not read before it: " + overrides).c_str());
        // Takes over the whole base, terrain entries included. The name is replaced just below,
        // and the Terrain elements then change or add to the copy.
        tyre = *base;
    }
    if (tyre.SetName(X::Attribute(e, "name").c_str())) return Fail(e, "a Tyre needs a name");
    const CXR_XmlElement* terrain = X::FirstElement(e);
    if (!terrain && overrides.empty()) return Fail(e, "a Tyre without Terrain entries must override another");
    for (; terrain; terrain = X::NextElementAfter(*terrain)) {
        if (X::Name(*terrain) != "Terrain") return Fail(*terrain, "only Terrain elements may stand in a Tyre");
        if (ParseTerrain(*terrain, tyre)) return true;
    }
    // Added last, so a fault in a Terrain does not leave a half-read tyre in the catalogue.
    if (m_roCatalog.AddTyre(tyre)) return Fail(e, ("a second tyre named " + tyre.GetName()).c_str());
    return false;
}

bool TyresCatalogParser::ParseTerrain(const CXR_XmlElement& e, TyreProperties& tyre)
{
    const ZUN::TString condition = X::Attribute(e, "condition");
    const ZUN::TString name = X::Attribute(e, "name");
    if (condition.empty() || name.empty()) return Fail(e, "a Terrain needs a name and a condition");
    const ZUN::CObjectId nameId(name), conditionId(condition);

    // Starts from the record's defaults, may then become the earlier entry for the same pair, and
    // after that the overridden one, so an override replaces what the earlier entry held.
    TerrainSpecificProperties entry;
    // A second entry for the same pair goes on from the first.
    if (const TerrainSpecificProperties* existing = tyre.Find(nameId, conditionId)) entry = *existing;
    const ZUN::TString overridesTerrain = X::Attribute(e, "overridesTerrain");
    if (!overridesTerrain.empty()) {
        const ZUN::TString overridesCondition = X::Attribute(e, "overridesCondition");
        const ZUN::CObjectId baseTerrain(overridesTerrain);
        // Without overridesCondition the base is sought under this entry's own condition: for
        // condition "Wet" and overridesTerrain "Tarmac" it is the Tarmac entry for "Wet".
        const ZUN::CObjectId baseCondition = overridesCondition.empty() ? conditionId : ZUN::CObjectId(overridesCondition);
        // Under the same condition the same terrain would be this very entry. The wet entry of a
        // terrain can still start from its dry one by naming overridesCondition.
        if (overridesCondition.empty() && baseTerrain == nameId) return Fail(e, "a Terrain cannot override itself");
        const TerrainSpecificProperties* base = tyre.Find(baseTerrain, baseCondition);
        if (!base) return Fail(e, ("overrides a terrain not read before it: " + overridesTerrain).c_str());
        entry = *base;
    }
    entry.m_name = nameId;
    entry.m_condition = conditionId;
    ZUN::TString isDefault = X::Attribute(e, "isDefault");
    // Lowers ASCII letters, so "True" and "TRUE" also pass the comparison with "true" below.
    for (char& ch : isDefault) ch = char(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);

    const CXR_XmlElement* part = X::FirstElement(e);
    if (!part && overridesTerrain.empty()) return Fail(e, "a Terrain without records must override another");
    for (; part; part = X::NextElementAfter(*part)) {
        const ZUN::TString kind = X::Name(*part);
        bool failed;
        // A record that is absent leaves its part of the entry as copied, so an entry without a
        // Heating keeps the heating of its base.
        if (kind == "Grip") failed = ParseGrip(*part, entry.m_grip);
        else if (kind == "Heating") failed = ParseHeating(*part, entry.m_heating);
        else if (kind == "Decay") failed = ParseDecay(*part, entry.m_decay);
        else if (kind == "Dirt") failed = ParseDirt(*part, entry.m_dirt);
        else failed = Fail(*part, "only Grip, Heating, Decay and Dirt may stand in a Terrain");
        if (failed) return true;
    }
    tyre.Set(entry);
    // Another value than "true" does nothing, so "false" does not take back a default copied from
    // an overridden tyre.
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
            // A grip of 0 or below, or a slip threshold of 0, leaves the tyre without a curve
            // (the force divides by the threshold); a reduction above 1 has no shape.
            const struct {
                RangeRow row;
                float* value;
            } fields[] = {{{"gripPeak", 0.01f, 5.0f}, &curve.peakValue},
                          {{"slipThreshold", 0.001f, 10.0f}, &curve.slipThreshold},
                          {{"gripReduction", 0.0f, 1.0f}, &curve.gripReduction}};
            for (const auto& f : fields) {
                const ZUN::TString text = X::Attribute(*c, f.row.key);
                if (text.empty()) continue;
                const float value = X::Number(text);
                // An empty refusal means the value is in range. A gripReduction of 1.2 lies above
                // the row's upper end of 1, so it is refused and the load stops there.
                const std::string fault = f.row.Refusal(value);
                if (!fault.empty()) return Fail(*c, fault.c_str());
                *f.value = value;
            }
        } else if (kind == "ColdTyreGripPercentage") {
            grip.coldTyreGripPercentage = X::Fraction(c->GetFloat(0.0f));
        } else if (kind == "WornOutTyreGripPercentage") {
            grip.wornOutTyreGripPercentage = X::Fraction(c->GetFloat(0.0f));
        } else if (kind != "RealismPercentage" && kind != "MaxGrip") {
            // RealismPercentage and MaxGrip pass without being read. A name outside those tested
            // above ends the load, so a misspelt element does not go unnoticed.
            return Fail(*c, "not a part of a Grip");
        }
    }
    // Runs after the loop, when the attributes of both curves are in, and also for a curve that
    // had no element of its own here.
    grip.longitudinalGrip.ComputeFinalValues();
    grip.sideGrip.ComputeFinalValues();
    return false;
}

namespace {

struct NumberField {
    RangeRow row; // the element's name and the values a tyre can take
    float* value;
};

// Sets each field whose element is a child; on an element of another name or a value out of
// its field's range, the element and why, with the fields read before it set.
template <size_t N>
bool ReadNumbers(const CXR_XmlElement& e, const NumberField (&fields)[N], const CXR_XmlElement** refused,
                 std::string& why)
{
    for (const CXR_XmlElement* c = X::FirstElement(e); c; c = X::NextElementAfter(*c)) {
        const ZUN::TString kind = X::Name(*c);
        const NumberField* field = nullptr;
        for (const NumberField& f : fields)
            if (kind == f.row.key) field = &f;
        // why is still empty here: the caller passes it empty and the fields read before left it
        // so. That is how the caller tells an unknown name from a value out of range.
        if (!field) {
            *refused = c;
            return false;
        }
        const float value = c->GetFloat(0.0f);
        why = field->row.Refusal(value);
        if (!why.empty()) {
            *refused = c;
            return false;
        }
        *field->value = value;
    }
    // True is success here, the reverse of the parse methods that call this. An element without
    // children also ends here, with the fields as they were.
    return true;
}

} // namespace

bool TyresCatalogParser::ParseHeating(const CXR_XmlElement& e, TyreProperties::HeatingProperties& h)
{
    // Heat is a share of the tyre's working temperature; speeds are shares per second.
    const NumberField fields[] = {{{"MaxHeating", 0.0f, 10.0f}, &h.maxHeating},
                                  {{"HeatingSpeed", 0.0f, 100.0f}, &h.heatingSpeed},
                                  {{"CoolingSpeed", 0.0f, 100.0f}, &h.coolingSpeed},
                                  {{"HeatingSpeedSkidding", 0.0f, 100.0f}, &h.heatingSpeedSkidding},
                                  {{"CoolingSpeedSkidding", 0.0f, 100.0f}, &h.coolingSpeedSkidding}};
    const CXR_XmlElement* refused = nullptr;
    std::string why;
    if (ReadNumbers(e, fields, &refused, why)) return false;
    // refused is set on both ways ReadNumbers returns false, so it can be dereferenced here.
    return Fail(*refused, why.empty() ? "not a part of a Heating" : why.c_str());
}

bool TyresCatalogParser::ParseDecay(const CXR_XmlElement& e, TyreProperties::DecayProperties& d)
{
    // Distances in metres (a tyre wears within a season's stages); factors are shares.
    const NumberField fields[] = {{{"Linearity", 0.0f, 100.0f}, &d.linearity},
                                  {{"StartDistance", 0.0f, 1e7f}, &d.startDistance},
                                  {{"SkidDecayFraction", 0.0f, 1.0f}, &d.skidDecayFraction},
                                  {{"SkidDecayFactor", 0.0f, 100.0f}, &d.skidDecayFactor},
                                  {{"BurnOutDecayFactor", 0.0f, 100.0f}, &d.burnOutDecayFactor}};
    const CXR_XmlElement* refused = nullptr;
    std::string why;
    if (ReadNumbers(e, fields, &refused, why)) return false;
    return Fail(*refused, why.empty() ? "not a part of a Decay" : why.c_str());
}

bool TyresCatalogParser::ParseDirt(const CXR_XmlElement& e, TyreProperties::DirtProperties& d)
{
    for (const CXR_XmlElement* c = X::FirstElement(e); c; c = X::NextElementAfter(*c)) {
        const ZUN::TString kind = X::Name(*c);
        if (kind == "GripPercentage") d.gripPercentage = X::Fraction(c->GetFloat(0.0f));
        else if (kind == "DistanceToCover") {
            const float value = c->GetFloat(0.0f);
            const std::string why = RangeRow{"DistanceToCover", 0.0f, 1e6f}.Refusal(value);
            if (!why.empty()) return Fail(*c, why.c_str());
            // Written after the check, so a refused distance leaves the value the entry started
            // with.
            d.distanceToCover = value;
        }
        else return Fail(*c, "not a part of a Dirt");
    }
    return false;
}

} // namespace Physics
