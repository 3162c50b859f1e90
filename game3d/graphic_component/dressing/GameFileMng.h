// The game's two small configuration files, read once while the database loads and kept
// for the whole run: the game configuration record and the per-vehicle cockpit gauge
// ranges. Also reads the "Game" section of a track's extra data for online races.
#pragma once
#include <cstdint>

#include "game3d/graphic_component/dressing/GameConfig.h"
#include "libs/genericlib/Singleton.h"
#include "libs/genericlib/SortedIdMap.h"

class CXR_GameFileMng : public ZUN::TSingleton<CXR_GameFileMng> {
public:
    // Cockpit gauge ranges of one vehicle ("Cockpit" of a "Vehicle" entry).
    struct SXR_VehicleEntry {
        uint32_t m_uiKeyHash = 0; // Hash32 of the entry's key text
        int32_t m_iMaxRPM = 1;
        int32_t m_iFloorRPM = 0;
        int32_t m_iMaxAngle = 1;
        int32_t m_iFloorAngle = 0;
    };

    // The "Game" section of a track's extra data file.
    struct SXR_TrackExtraGameData {
        ZUN::GVector3 m_vResultCameraPosition;
        ZUN::GVector3 m_vResultCameraInterest;
        ZUN::GVector3 m_vResultCameraUp;
        float m_fResultCameraFocal = 0.0f;
        float m_fRespawnDistance = 0.0f;
        int32_t m_iStartClockHour = 0;
    };

    static constexpr const char* kGameConfigPath = "Data\\GameConfig.xml";
    static constexpr const char* kVehiclesPath = "Data\\Game_Vehicles.xml";

    CXR_GameFileMng() = default;
    CXR_GameFileMng(const CXR_GameFileMng&) = delete;
    CXR_GameFileMng& operator=(const CXR_GameFileMng&) = delete;

    // Reads both files. A file that cannot be read leaves its values as they were; false
    // then, with the file and the reason in `o_error` (both reasons when both fail).
    bool Load(ZUN::TString* o_error = nullptr);
    // The two steps of Load, from any path.
    bool LoadGameConfig(const char* path, ZUN::TString* o_error = nullptr);
    bool LoadVehicles(const char* path, ZUN::TString* o_error = nullptr);

    CXR_GameConfig* GetGameConfig() { return &m_GameConfig; }
    const CXR_GameConfig* GetGameConfig() const { return &m_GameConfig; }
    const CXR_GameConfig::SXR_Damage& GetDamageConfig() const { return m_GameConfig.m_Damage; }
    // The delay the file gave that pace-note key; 0 when none.
    int32_t GetNoteDelay(int32_t key) const;
    // The vehicle's gauge ranges; an unlisted vehicle gets the default entry, kept from then
    // on. The entry stays valid until the next entry is added.
    SXR_VehicleEntry& FindVehicleEntry(const ZUN::CObjectId& vehicle);
    size_t GetVehicleCount() const { return m_Vehicles.Count(); }

    // Reads "ResultBackgroundCamera", "RespawnData" and "StartClockData" of a "Game" element.
    static void ReadTrackExtraGameData(SXR_TrackExtraGameData* record, CXR_XmlElement* element);

private:
    CXR_GameConfig m_GameConfig;
    SortedIdMap<SXR_VehicleEntry> m_Vehicles;
    // Answered when the table cannot grow, so that a look-up never fails.
    SXR_VehicleEntry m_Fallback;
};
