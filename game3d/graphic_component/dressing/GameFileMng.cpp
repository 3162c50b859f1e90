// Loading the game configuration and vehicle gauge files.
#include "game3d/graphic_component/dressing/GameFileMng.h"

#include "game3d/graphic_component/dressing/ConfigValueReaders.h"
#include "libs/xmllib/XmlMng.h"

namespace {

// Opens a document and hands its root to `read`; false with "path: reason" otherwise.
template <typename F>
bool ReadDocument(const char* path, ZUN::TString* o_error, F&& read)
{
    ScopedXmlDocument doc(path);
    if (!doc.IsLoaded() || !doc.GetRoot()) {
        if (o_error) {
            ZUN::TString reason = doc.GetDocument() ? ZUN::TString(doc.GetDocument()->GetLastError()) : ZUN::TString();
            if (reason.empty()) reason = doc.GetDocument() ? "the document could not be read" : "the file name is not usable";
            *o_error = ZUN::TString(path ? path : "") + ": " + reason;
        }
        return false;
    }
    read(doc.GetRoot());
    return true;
}

void ReadVector(const char* name, ZUN::GVector3& out, CXR_XmlElement* parent)
{
    float v[3] = {out.x, out.y, out.z};
    if (ConfigValues::ReadVector3(name, v, parent)) out.Set(v[0], v[1], v[2]);
}

} // namespace

bool CXR_GameFileMng::Load(ZUN::TString* o_error)
{
    ZUN::TString configError, vehiclesError;
    const bool config = LoadGameConfig(kGameConfigPath, &configError);
    const bool vehicles = LoadVehicles(kVehiclesPath, &vehiclesError);
    if (o_error) {
        *o_error = configError;
        if (!vehiclesError.empty()) *o_error += (o_error->empty() ? "" : "; ") + vehiclesError;
    }
    return config && vehicles;
}

bool CXR_GameFileMng::LoadGameConfig(const char* path, ZUN::TString* o_error)
{
    return ReadDocument(path, o_error, [&](CXR_XmlElement* root) {
        // The sections sit in a "GameConfig" element: the root itself or its children.
        if (ConfigValues::IsNamed(root, "GameConfig")) m_GameConfig.Read(root);
        for (CXR_XmlElement* c = root->GetFirstChild(); c; c = c->GetNextSibling())
            if (c->IsElement() && ConfigValues::IsNamed(c, "GameConfig")) m_GameConfig.Read(c);
    });
}

bool CXR_GameFileMng::LoadVehicles(const char* path, ZUN::TString* o_error)
{
    return ReadDocument(path, o_error, [&](CXR_XmlElement* root) {
        for (CXR_XmlElement* v = root->GetFirstChild(); v; v = v->GetNextSibling()) {
            if (!v->IsElement() || !ConfigValues::IsNamed(v, "Vehicle")) continue;
            const ZUN::TString key = ConfigValues::AttributeText(v, "key", ConfigValues::kKeyMaxBytes);
            SXR_VehicleEntry& entry = FindVehicleEntry(ZUN::CObjectId(key));
            entry.m_uiKeyHash = ZUN::Hash32(std::string_view(key));
            for (CXR_XmlElement* c = v->GetFirstChild(); c; c = c->GetNextSibling()) {
                if (!c->IsElement() || !ConfigValues::IsNamed(c, "Cockpit")) continue;
                ConfigValues::ReadInt("FloorRPM", &entry.m_iFloorRPM, c);
                ConfigValues::ReadInt("MaxRPM", &entry.m_iMaxRPM, c);
                ConfigValues::ReadInt("FloorAngle", &entry.m_iFloorAngle, c);
                ConfigValues::ReadInt("MaxAngle", &entry.m_iMaxAngle, c);
            }
        }
    });
}

int32_t CXR_GameFileMng::GetNoteDelay(int32_t key) const
{
    auto it = m_GameConfig.m_NoteDelays.find(key);
    return it != m_GameConfig.m_NoteDelays.end() ? it->second : 0;
}

CXR_GameFileMng::SXR_VehicleEntry& CXR_GameFileMng::FindVehicleEntry(const ZUN::CObjectId& vehicle)
{
    if (SXR_VehicleEntry* found = m_Vehicles.Get(vehicle)) return *found;
    auto [entry, inserted] = m_Vehicles.InsertOrAssign(vehicle, SXR_VehicleEntry{});
    if (entry) return entry->value;
    m_Fallback = SXR_VehicleEntry{};
    return m_Fallback;
}

void CXR_GameFileMng::ReadTrackExtraGameData(SXR_TrackExtraGameData* record, CXR_XmlElement* element)
{
    if (!record || !element) return;
    for (CXR_XmlElement* c = element->GetFirstChild(); c; c = c->GetNextSibling()) {
        if (!c->IsElement()) continue;
        if (ConfigValues::IsNamed(c, "ResultBackgroundCamera")) {
            ReadVector("Position", record->m_vResultCameraPosition, c);
            ReadVector("Interest", record->m_vResultCameraInterest, c);
            ReadVector("Up", record->m_vResultCameraUp, c);
            ConfigValues::ReadFloat("Focal", &record->m_fResultCameraFocal, c);
        } else if (ConfigValues::IsNamed(c, "RespawnData")) {
            ConfigValues::ReadFloat("RespawnDistance", &record->m_fRespawnDistance, c);
        } else if (ConfigValues::IsNamed(c, "StartClockData")) {
            ConfigValues::ReadInt("StartClockHour", &record->m_iStartClockHour, c);
        }
    }
}
