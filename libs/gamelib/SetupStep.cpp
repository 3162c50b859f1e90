#include "libs/gamelib/SetupStep.h"

#include <string>

#include "libs/gamelib/GameWorld.h"
#include "libs/gamelib/Markers.h"
#include "libs/gamelib/Race.h"
#include "libs/gamelib/RaceData.h"
#include "libs/iolib/EnFile.h"
#include "libs/zunutils/SceneFile.h"
#include "platform/engine/StreamingManager.h"

namespace {

// Whether a streaming list is there to be read.
bool CanRead(const std::string& path)
{
    CEnFile* file = CreateEnFile();
    if (!file) return false;
    const bool open = file->Open(path.c_str(), "rb");
    file->Release();
    return open;
}

} // namespace

void QEL_SetupStep::StartStreaming(const SceneFile& scene, ZUN::CWorld* world)
{
    ZUN::Streaming::Manager* streaming = ZUN::Streaming::Manager::GetInstance();
    const std::string track = scene.GetValue("ScnFile0");
    // The drive of the track's path; data paths have none, so streaming reads the data root.
    const size_t colon = track.find(':');
    streaming->SetDrivePath(colon == std::string::npos ? std::string() : track.substr(0, colon + 1) + "/");
    const size_t bin = track.size() >= 4 ? track.size() - 4 : std::string::npos;
    if (bin == std::string::npos || track.compare(bin, 4, ".bin") != 0) return;
    for (const char* suffix : {"_streaming_merged.tml", "_streaming.tml"}) {
        const std::string list = track.substr(0, bin) + suffix;
        if (!CanRead(list)) continue;
        streaming->Run(list, world);
        return;
    }
}

bool QEL_SetupStep::Run(WorkSequence::SequenceData* base)
{
    auto& data = *static_cast<RaceConstruction::RaceData*>(base);
    if (!data.m_pRace) return data.Fail("there is no race to set up");
    CRace& race = *data.m_pRace;
    // The world's objects marked collidable become the race's track objects (and the poles
    // of its cloth) before the start places their first windows around the grid.
    if (data.m_pWorld) data.m_pWorld->CollectCollidableObjects();
    const size_t reported = race.GetLoadReport().size();
    race.LoadCollidableObjects();
    data.m_report += race.GetLoadReport().substr(reported);
    race.Start(1);
    race.RestartFlow();

    ZUN::Streaming::RuntimeInfo info;
    const MarkerSection* grid = race.GetMarkers() ? race.GetMarkers()->Find("StartingGrid") : nullptr;
    if (grid && grid->Point.Count() > 0) {
        info.bHasPosition = true;
        info.vPosition = grid->Point[0].Position;
    }
    ZUN::Streaming::Manager::GetInstance()->SetUpdateParameters(info);
    if (data.m_pSceneFile) StartStreaming(*data.m_pSceneFile, data.m_pWorld);
    return true;
}
