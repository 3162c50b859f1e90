// What the race construction hands from step to step: the settings and request it builds
// from, the track's scene file and surface, and the race it makes. Released as a whole
// (ReleaseRaceData) when the race is left.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game3d/resources/ResourceId.h"
#include "game3d/resources/WorkSequence.h"

class CAbsRaceSettings;
class CRace;
class SceneFile;
namespace CollisionLib {
class Terrain;
}
namespace ZUN {
class CThreadManager;
class CInputManager;
class CGameWorld;
class CWorld;
} // namespace ZUN

namespace ResourceManagement {
class QEL_GraphicResourceManager;
class SetManager;
} // namespace ResourceManagement

namespace RaceConstruction {

class RaceGraphics;

// What the game mode asks of the race's graphics: three words, of which the first byte of
// the first is the vehicles' graphics set-up value.
struct RaceRequest {
    uint64_t aWords[3] = {};
};

class RaceData : public WorkSequence::SequenceData {
public:
    // Not owned: the resources module's manager.
    void* m_pResourcesOwner = nullptr;
    // The resource managers the race's sets are asked of (not owned); without them the
    // race is built from its track files alone.
    ResourceManagement::QEL_GraphicResourceManager* m_pGraphics = nullptr;
    ResourceManagement::SetManager* m_pSets = nullptr;
    // The engine the race runs in (not owned).
    ZUN::CThreadManager* m_pThreadManager = nullptr;
    ZUN::CInputManager* m_pInputManager = nullptr;
    // The race's graphics (modules, completion); not owned, null for none.
    RaceGraphics* m_pRaceGraphics = nullptr;
    // Set when the whole sequence has run.
    bool m_bReady = false;
    // Owned copies.
    CAbsRaceSettings* m_pSettings = nullptr;
    RaceRequest* m_pRequest = nullptr;
    SceneFile* m_pSceneFile = nullptr;
    CRace* m_pRace = nullptr;
    // The race's world (the race holds it).
    ZUN::CGameWorld* m_pWorld = nullptr;
    CollisionLib::Terrain* m_pTrackSurface = nullptr;
    // The world of the track's resource, shown by the race's world (the resource holds it).
    ZUN::CWorld* m_pTrackWorld = nullptr;
    // Resources the loading step had to build itself because no set asked for them (the
    // track); unloaded with the race, as no set will.
    std::vector<ResourceManagement::ResourceId> m_createdKeys;
    // Why a step failed, or what it skipped (one line each).
    std::string m_report;

    void Report(const std::string& line)
    {
        m_report += line;
        m_report += '\n';
    }
    // A step that cannot go on: the reason is kept and the sequence stops.
    bool Fail(const std::string& reason)
    {
        Report(reason);
        SetFailed();
        return true;
    }
};

// Frees the race (first, as it uses the rest), then the resources the construction built
// outside the sets, the scene file, request, settings and track surface, then the record; a
// record without a race frees the rest all the same.
void ReleaseRaceData(RaceData* data);

} // namespace RaceConstruction
