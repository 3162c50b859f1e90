#include "libs/gamelib/PreLoadingStep.h"

#include "game3d/resources/ParticipantRequests.h"
#include "game3d/resources/QEL_GraphicResourceManager.h"
#include "game3d/resources/ResourceNames.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/gamelib/RaceData.h"
#include "libs/gamelib/VehicleCfg.h"

using namespace ResourceManagement;

namespace {

const ZUN::CObjectId kCarTexturesType("CarTextures");
const ZUN::CObjectId kCar("Car");
const ZUN::CObjectId kDetailData("DetailData");
const ZUN::CObjectId kLiveryData("LiveryData");
const ZUN::CObjectId kGlassData("GlassData");
const ZUN::CObjectId kGlassMaskData("GlassMaskData");
const ZUN::CObjectId kCustomTexturePool("CustomTexturePool");

bool IsLocalHuman(const CVehicleCfg& p) { return p.IsHuman() && !p.IsRemote(); }
bool IsCustomPilot(const CVehicleCfg& p) { return p.Pilot == kCustomDriverId; }

int32_t RacingCount(const CAbsRaceSettings& s)
{
    const int32_t listed = int32_t(s.Partecipant.Count());
    return s.NumVehicles < listed ? (s.NumVehicles < 0 ? 0 : s.NumVehicles) : listed;
}

} // namespace

QEL_PreLoadingStep::~QEL_PreLoadingStep() { Watch(nullptr); }

void QEL_PreLoadingStep::Watch(SetManager* sets)
{
    if (m_pWatched == sets) return;
    if (m_pWatched) m_pWatched->GetTracker().RemoveGroupObserver(Names::kTrack, this);
    m_pWatched = sets;
    if (sets) sets->GetTracker().AddGroupObserver(Names::kTrack, this);
}

void QEL_PreLoadingStep::OnCreationFailed(const ZUN::CObjectId&, const ResourceParams& request)
{
    m_bTrackFailed = true;
    m_trackFailure = std::string(request.GetParam(Names::kTrackPathAndFileName).view());
}

bool QEL_PreLoadingStep::Run(WorkSequence::SequenceData* sequenceData)
{
    auto* data = static_cast<RaceConstruction::RaceData*>(sequenceData);
    // A race without resource sets (the tools, the tests of the race core) is built from
    // its track files alone.
    if (!data || !data->m_pGraphics || !data->m_pSets || !data->m_pSettings) {
        m_state = kBegin;
        return true;
    }
    QEL_GraphicResourceManager& graphics = *data->m_pGraphics;
    switch (m_state) {
    case kBegin:
        m_requestedIds.clear();
        m_jobs.clear();
        m_jobLog.clear();
        m_driverTexts = -1;
        m_bTrackFailed = false;
        Watch(data->m_pSets);
        m_state = kRequestPreLoading;
        return false;
    case kRequestPreLoading: {
        SetParameterList track;
        std::string why;
        if (!AddTrackRequest(data->m_pSettings->Track, track, &why)) {
            m_state = kBegin;
            return data->Fail("pre-loading: " + why);
        }
        m_requestedIds.clear();
        const ZUN::CObjectId trackId = graphics.MakeResourceId(Names::kTrack, &track.front().params, 0);
        if (graphics.ContainsResource({trackId, -1})) {
            // The track of the previous race: its cars' textures were made then.
            m_state = kRequestRaceSet;
            return false;
        }
        RequestPreLoading(*data);
        m_state = kWaitPreLoading;
        return false;
    }
    case kWaitPreLoading:
        if (!IsPreLoadingServed(*data)) return false;
        graphics.GetResourcesManager().Collect();
        m_state = kDriverTexts;
        return false;
    case kDriverTexts: {
        const CAbsRaceSettings& s = *data->m_pSettings;
        for (int32_t i = 0; i < RacingCount(s); ++i) {
            if (IsCustomPilot(*s.Partecipant[i])) {
                m_driverTexts = i;
                break;
            }
        }
        m_state = kPassFrame;
        return false;
    }
    case kPassFrame:
        m_state = kCarTextures;
        return false;
    case kCarTextures:
        StartTextureJobs(*data, false);
        m_state = kWaitCarTextures;
        return false;
    case kWaitCarTextures:
        if (!TextureJobsFinished()) return false;
        m_jobs.clear();
        m_state = kGlassTextures;
        return false;
    case kGlassTextures:
        StartTextureJobs(*data, true);
        m_state = kWaitGlassTextures;
        return false;
    case kWaitGlassTextures:
        if (!TextureJobsFinished()) return false;
        m_jobs.clear();
        m_state = kRequestRaceSet;
        return false;
    case kRequestRaceSet:
        RequestRaceSet(*data);
        m_state = kWaitTrack;
        return false;
    case kWaitTrack: {
        if (m_bTrackFailed) {
            // The set manager has given up on the track: the race cannot be built.
            m_state = kBegin;
            Watch(nullptr);
            return data->Fail("pre-loading: the track \"" + m_trackFailure + "\" could not be built");
        }
        std::vector<ResourceId> tracks;
        if (data->m_pSets->GetTrackedResources(Names::kTrack, tracks) == 0) return false;
        m_state = kBegin;
        Watch(nullptr);
        return true;
    }
    }
    m_state = kBegin;
    return true;
}

void QEL_PreLoadingStep::RequestPreLoading(RaceConstruction::RaceData& data)
{
    QEL_GraphicResourceManager& graphics = *data.m_pGraphics;
    const CAbsRaceSettings& s = *data.m_pSettings;
    SetParameterList list;
    auto add = [&](const ZUN::CObjectId& type, const ResourceParams& params) {
        list.push_back({type, params});
        m_requestedIds.push_back(graphics.MakeResourceId(type, &params, 0));
    };
    // The participant's own customisation is not carried by its configuration yet: a
    // player-made driver uses the default one.
    const VehicleCustomization customization;
    const ZUN::CObjectId assetKey;
    for (int32_t i = 0; i < RacingCount(s); ++i) {
        const CVehicleCfg& p = *s.Partecipant[i];
        ResourceParams car;
        if (!BuildCarParams(p.Vehicle, p.Pilot, assetKey, i, car)) continue;
        ResourceParams detail, livery, glass, mask, textures;
        if (IsCustomPilot(p)) {
            if (BuildCustomCarDetailParams(p.Vehicle, s.Track, customization, detail)) add(kDetailData, detail);
            if (!customization.m_bCustomCrew && BuildLiveryParams(p.Vehicle, customization, livery)) add(kLiveryData, livery);
            if (BuildCustomGlassParams(p.Vehicle, s.Track, customization, glass)) {
                add(kGlassData, glass);
                add(kGlassMaskData, glass);
            }
            if (customization.m_bCustomCrew) {
                ZUN::TString crew;
                textures.AddParam(GetCrewIdText(p.Pilot, &customization, crew) ? ZUN::CObjectId("TeamId")
                                                                                 : ZUN::CObjectId("CustomCrewId"),
                                  crew);
                textures.AddParam(ZUN::CObjectId("CarId"), car.GetParam(ZUN::CObjectId("CarId")).view());
                add(kCarTexturesType, textures);
            }
            add(kCar, car);
        } else {
            textures.AddParam(ZUN::CObjectId("CarId"), car.GetParam(ZUN::CObjectId("CarId")).view());
            textures.AddParam(ZUN::CObjectId("CrewId"), car.GetParam(ZUN::CObjectId("CrewId")).view());
            add(kCarTexturesType, textures);
            add(kCar, car);
            if (BuildCarDetailParams(p.Pilot, p.Vehicle, s.Track, detail)) add(kDetailData, detail);
            if (BuildGlassParams(p.Vehicle, s.Track, glass)) {
                add(kGlassData, glass);
                add(kGlassMaskData, glass);
            }
        }
    }
    data.m_pSets->RequestSet(kPreLoadingSet, list);
}

bool QEL_PreLoadingStep::IsPreLoadingServed(RaceConstruction::RaceData& data)
{
    QEL_GraphicResourceManager& graphics = *data.m_pGraphics;
    const bool pending = data.m_pSets->GetPendingCount() != 0;
    if (pending) {
        for (const ZUN::CObjectId& id : m_requestedIds)
            if (!graphics.ContainsResource({id, -1})) return false;
    }
    // The texture pool, unless nothing is pending any more: a pool that could not be made
    // has been reported and is not waited for.
    ScopedCriticalSection guard(graphics.GetLock());
    const bool pool = !graphics.FindResourceIdByAlias({kCustomTexturePool, -1}).id.IsEmpty();
    return pool || !pending;
}

void QEL_PreLoadingStep::StartTextureJobs(RaceConstruction::RaceData& data, bool glass)
{
    const CAbsRaceSettings& s = *data.m_pSettings;
    std::vector<int32_t> order;
    if (!glass) {
        // The first local human (its textures are the large ones), then every participant
        // that is not a local human; a second local human gets none.
        for (int32_t i = 0; i < RacingCount(s); ++i) {
            if (IsLocalHuman(*s.Partecipant[i])) {
                order.push_back(i);
                break;
            }
        }
        for (int32_t i = 0; i < RacingCount(s); ++i)
            if (!IsLocalHuman(*s.Partecipant[i])) order.push_back(i);
    } else {
        const VehicleCustomization customization;
        for (int32_t i = 0; i < RacingCount(s); ++i) {
            const CVehicleCfg& p = *s.Partecipant[i];
            ResourceParams car, params;
            if (!BuildCarParams(p.Vehicle, p.Pilot, ZUN::CObjectId(), i, car)) continue;
            const bool ok = IsCustomPilot(p) ? BuildCustomGlassParams(p.Vehicle, s.Track, customization, params)
                                             : BuildGlassParams(p.Vehicle, s.Track, params);
            if (ok) order.push_back(i);
        }
    }
    for (int32_t i : order) {
        // The texture queue finishes each batch as it is handed over until the composed
        // textures are written on the render side.
        const TextureJob job{i, glass, true};
        m_jobs.push_back(job);
        m_jobLog.push_back(job);
    }
}

bool QEL_PreLoadingStep::TextureJobsFinished() const
{
    for (const TextureJob& j : m_jobs)
        if (!j.finished) return false;
    return true;
}

void QEL_PreLoadingStep::RequestRaceSet(RaceConstruction::RaceData& data)
{
    const CAbsRaceSettings& s = *data.m_pSettings;
    SetParameterList list;
    AddTrackRequest(s.Track, list);
    const VehicleCustomization customization;
    const ZUN::CObjectId assetKey;
    for (int32_t i = 0; i < RacingCount(s); ++i) {
        const CVehicleCfg& p = *s.Partecipant[i];
        if (IsLocalHuman(p)) AddCockpitRequest(p.Vehicle, p.Pilot, assetKey, &customization, list);
        AddRaceCarRequest(p.Vehicle, p.Pilot, assetKey, s.Track, i, customization, list);
        AddDirtTextureRequest(p.Vehicle, s.Track, list);
    }
    for (int32_t i = RacingCount(s); i < int32_t(s.Partecipant.Count()); ++i)
        AddPhantomCarRequest(s.Partecipant[i]->Vehicle, assetKey, i - RacingCount(s), list);
    data.m_pSets->RequestSet(s.GameMode, list);
}
