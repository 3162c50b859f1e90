/*
 * Reads car description files into the process-wide entity list and keeps each car's wiper
 * settings in a map beside it. Load parses into a temporary reader, then copies defaults,
 * properties and wipers once the file has been read. FindWipers needs both stores, so Clear
 * empties them together.
 */
#include "libs/db/QelVehicleXmlParser.h"

#include <new>
#include <vector>

#include "game3d/graphic_component/dressing/ConfigValueReaders.h"
#include "game3d/graphic_component/dressing/GenericGfxZun.h"
#include "libs/db/DefaultAssetsNode.h"
#include "libs/xmllib/XmlElement.h"

namespace {

const ZUN::CObjectId kDefaultAssets("DefaultAssets");
const ZUN::CObjectId kVehicle("Vehicle");

// A car's entry: the generic values, then its two wipers; a later child of the same name
// overrides an earlier one.
class VehicleEntity : public GenericGfxZun::GenericEntity {
public:
    bool ParseChild(CXR_XmlElement* child) override
    {
        // The generic entity sees every child first, wiper ones included; its result is not used.
        GenericEntity::ParseChild(child);
        for (int i = 0; i < QelVehicleXmlParser::kWiperCount; ++i) {
            // For i = 1 the names tried are "Wiper1_Active", "Wiper1_Angle" and "Wiper1_Speed".
            const std::string prefix = "Wiper" + std::to_string(i) + "_";
            QelVehicleXmlParser::Wiper& w = m_wipers[i];
            // Starts from the current flag, which changes only if ReadBool reports success.
            uint8_t active = w.m_bEnabled ? 1 : 0;
            if (ReadBool(active, child, (prefix + "Active").c_str())) w.m_bEnabled = active != 0;
            ReadFloat(w.m_fAngle, child, (prefix + "Angle").c_str());
            ReadFloat(w.m_fSpeed, child, (prefix + "Speed").c_str());
        }
        return true;
    }
    QelVehicleXmlParser::Wiper m_wipers[QelVehicleXmlParser::kWiperCount];
};

class VehicleReader : public GenericGfxZun {
public:
    VehicleReader()
    {
        RegisterNodeKind(kDefaultAssets, [] { return static_cast<GfxZunXml::Node*>(new (std::nothrow) DefaultAssetsNode); });
        RegisterEntityKind(kVehicle, [] { return static_cast<GfxZunXml::EntityNode*>(new (std::nothrow) VehicleEntity); });
    }
};

} // namespace

QelVehicleXmlParser* QelVehicleXmlParser::GetInstance()
{
    static QelVehicleXmlParser s_instance;
    return &s_instance;
}

bool QelVehicleXmlParser::Load(const char* path, std::string* why)
{
    VehicleReader reader;
    ZUN::TString error;
    if (!reader.Load(path, &error)) {
        if (why) *why = error.empty() ? std::string(path ? path : "") + ": not read" : error;
        return false;
    }
    std::vector<GfxZunXml::Node*> defaults;
    reader.CollectNodes(kDefaultAssets, defaults);
    for (GfxZunXml::Node* node : defaults)
        for (const auto& [category, name] : static_cast<DefaultAssetsNode*>(node)->GetAssets())
            SetDefaultAsset(category, name.c_str());
    reader.ForEachEntity([this](GfxZunXml::EntityNode& node) {
        auto* car = dynamic_cast<VehicleEntity*>(&node);
        if (!car) return;
        Entity& entry = Add(car->GetId(), car->GetIdText().c_str());
        for (const auto& [key, value] : car->GetValues()) entry.SetProperty(key, value.c_str());
        // Made on first use and keyed by the id's 64-bit value; reloading a car overwrites both of
        // its wipers.
        Wipers& wipers = m_wipers[car->GetId().Get64()];
        for (int i = 0; i < kWiperCount; ++i) wipers.wipers[i] = car->m_wipers[i];
    });
    return true;
}

// Null means the car is not in the list. A listed car without stored wipers gets the default ones,
// so the caller can index the result from 0 to kWiperCount - 1. The pointer may lead into the map
// and must not be kept across Clear.
const QelVehicleXmlParser::Wiper* QelVehicleXmlParser::FindWipers(const ZUN::CObjectId& vehicleId) const
{
    if (!Find(vehicleId)) return nullptr;
    const auto it = m_wipers.find(vehicleId.Get64());
    // Static, because the returned pointer has to stay valid after the call.
    static const Wipers kNone;
    return it != m_wipers.end() ? it->second.wipers : kNone.wipers;
}

void QelVehicleXmlParser::Clear()
{
    GfxEntityList::Clear();
    m_wipers.clear();
}
