// Fuzz entry for the game configuration files: any bytes as both the configuration and the
// vehicle gauge file. Each read either takes the document or refuses it with a reason, and
// every damage value stays finite afterwards.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "libs/xmllib/fuzz/RamXmlDocument.h"

#include "game3d/graphic_component/dressing/GameFileMng.h"

namespace {

void Require(bool condition)
{
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20)) return 0;
    static const char* const kName = "FuzzGameFile.xml";
    if (!PutXmlDocument(kName, data, size)) return 0;

    CXR_GameFileMng files;
    ZUN::TString error;
    if (!files.LoadGameConfig(kName, &error)) Require(!error.empty());
    error.clear();
    if (!files.LoadVehicles(kName, &error)) Require(!error.empty());

    const CXR_GameConfig::SXR_Damage& d = files.GetDamageConfig();
    Require(std::isfinite(d.m_fHiAngleCollisionSpeed) && std::isfinite(d.m_fSceneCollisionAngle) &&
            std::isfinite(d.m_fVehicleDamageSpeedMultiplier) && std::isfinite(d.m_fEngineDamageMinFraction) &&
            std::isfinite(d.m_vBikeBikeCollisionArmMultiplier.x) && std::isfinite(d.m_fFallDuration));
    (void)files.GetNoteDelay(1);
    const CXR_GameFileMng::SXR_VehicleEntry& entry = files.FindVehicleEntry(ZUN::CObjectId("TestCar"));
    (void)entry.m_iMaxRPM;

    CXR_GameFileMng::SXR_TrackExtraGameData extra;
    ScopedXmlDocument doc(kName);
    if (doc.IsLoaded()) CXR_GameFileMng::ReadTrackExtraGameData(&extra, doc.GetRoot());
    Require(std::isfinite(extra.m_fRespawnDistance) && std::isfinite(extra.m_vResultCameraUp.z));

    CXR_RamDrive::GetInstance()->RemoveFile(kName);
    return 0;
}
