/*
 * Gets a race's graphics ready before it is built, as a state machine that Run advances by at most
 * one state per call. The cars' resources are requested and waited for, then the body textures are
 * painted, then the glass, then the results are bound to the cars, and last the full race set is
 * requested and its track awaited. The painting itself goes through the graphics manager's texture
 * queue: this step owns the batches and renderers, polls their finished flags and frees them
 * together. A track that is already loaded skips straight to the race set. Failures of the track
 * arrive through an observer callback that only sets a flag, which the last state reads.
 */
#include "libs/gamelib/PreLoadingStep.h"

#include <cstdint>

#include "game3d/resources/CustomTextureCmd.h"
#include "game3d/resources/CustomTexturePoolResource.h"
#include "game3d/resources/GraphicComponentResource.h"
#include "game3d/resources/ParticipantRequests.h"
#include "game3d/resources/QEL_GraphicResourceManager.h"
#include "game3d/resources/ResourceNames.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/gamelib/RaceData.h"
#include "libs/gamelib/VehicleCfg.h"
#include "libs/zunutils/ComposedTextureRender.h"
#include "platform/render/Engine.h"
#include "platform/render/Texture.h"

using namespace ResourceManagement;

namespace {

// The same type ids serve the requests and the later lookups by id, so a type must be spelled
// alike in both or the loaded resource would not be found.
const ZUN::CObjectId kCarTexturesType("CarTextures");
const ZUN::CObjectId kCar("Car");
const ZUN::CObjectId kDetailData("DetailData");
const ZUN::CObjectId kLiveryData("LiveryData");
const ZUN::CObjectId kGlassData("GlassData");
const ZUN::CObjectId kGlassMaskData("GlassMaskData");
const ZUN::CObjectId kCustomTexturePool("CustomTexturePool");

// Decides who gets the local texture slots, the first place in the painting order and a cockpit
// request. A human entry that is remote counts as one of the others.
bool IsLocalHumanEntry(const CVehicleCfg& p) { return p.IsHuman() && !p.IsRemote(); }
// Tells a player-made driver by the pilot id alone. Whether that driver also has a crew of its own
// is a separate flag, m_bCustomCrew, so both cases must be handled where this is true.
bool IsCustomPilot(const CVehicleCfg& p) { return p.Pilot == kCustomDriverId; }

// A player-made crew's textures: its team or custom crew id and the car they dress.
void AddCrewTextureParams(ResourceParams& textures, const ZUN::CObjectId& pilot,
                          const VehicleCustomization& customization, const ResourceParams& car)
{
    // The crew's text is read only once it is known (arguments are evaluated in no set order).
    ZUN::TString crew;
    // The answer chooses the key: when true the text goes out as "TeamId", otherwise the same text
    // goes out as "CustomCrewId".
    const bool team = GetCrewIdText(pilot, &customization, crew);
    textures.AddParam(team ? ZUN::CObjectId("TeamId") : ZUN::CObjectId("CustomCrewId"), crew);
    textures.AddParam(ZUN::CObjectId("CarId"), car.GetParam(ZUN::CObjectId("CarId")).view());
}

} // namespace

QEL_PreLoadingStep::~QEL_PreLoadingStep()
{
    // The tracker holds this object as an observer, so it has to be taken off before the object
    // goes away.
    Watch(nullptr);
    for (JobPair& job : m_jobs) {
        delete job.batch;
        delete job.renderer;
    }
}

// Moves the track observer from one set manager to another, and null only detaches. Asking for the
// manager already watched does nothing, so the observer is not added twice. The old manager is
// called to detach, so it must still be alive at the next change or at destruction.
void QEL_PreLoadingStep::Watch(SetManager* sets)
{
    if (m_pWatched == sets) return;
    if (m_pWatched) m_pWatched->GetTracker().RemoveGroupObserver(Names::kTrack, this);
    m_pWatched = sets;
    if (sets) sets->GetTracker().AddGroupObserver(Names::kTrack, this);
}

// Only records the failure and a copy of the track's path for the message. Run acts on it when it
// reaches kWaitTrack, so a failure reported earlier is kept until then.
void QEL_PreLoadingStep::OnCreationFailed(const ZUN::CObjectId&, const ResourceParams& request)
{
    m_bTrackFailed = true;
    m_trackFailure = std::string(request.GetParam(Names::kTrackPathAndFileName).view());
}

// Returns false while there is more to do and expects to be called again with the same race data;
// waiting states leave m_state as it is and so poll. The endings put m_state back to kBegin, which
// lets the same object serve the next race.
bool QEL_PreLoadingStep::Run(WorkSequence::SequenceData* sequenceData)
{
    auto* data = static_cast<RaceConstruction::RaceData*>(sequenceData);
    // A race without resource sets (the tools, the tests of the race core) is built from
    // its track files alone.
    if (!data || !data->m_pGraphics || !data->m_pSets || !data->m_pSettings) {
        // Drops whatever state an earlier run stopped in, so a later race with resource sets
        // starts from the beginning.
        m_state = kBegin;
        return true;
    }
    QEL_GraphicResourceManager& graphics = *data->m_pGraphics;
    switch (m_state) {
    case kBegin:
        m_requestedIds.clear();
        // Batches an abandoned race left in the texture queue stay until they are written;
        // they no longer report to the log.
        DropFinishedJobs();
        // SIZE_MAX is never below the log's size, so the bounds check in TextureJobsFinished skips
        // these jobs. With their old indexes they would write into the new race's lines once the
        // log fills again. They still count as unfinished there, so the painting states wait for
        // them too.
        for (JobPair& job : m_jobs) job.logLine = SIZE_MAX;
        m_jobLog.clear();
        m_driverTexts = -1;
        m_bTrackFailed = false;
        // The watch starts before anything is requested and after the failure flag is cleared, so
        // a failure during this run is not missed and one from an earlier run is not carried over.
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
        // Builds the id the track would have, from the same type and parameters as its request,
        // without asking for the track itself.
        const ZUN::CObjectId trackId = graphics.MakeResourceId(Names::kTrack, &track.front().params, 0);
        // A hit skips the pre-loading, the painting and the binding in one go. The watch stays on,
        // because kWaitTrack still needs it.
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
        // Stops at the lowest index with a player-made driver. With such drivers at 2 and 4,
        // m_driverTexts becomes 2; with none it keeps the -1 set in kBegin and nothing is posted.
        for (int32_t i = 0; i < s.GetRacingCount(); ++i) {
            if (IsCustomPilot(*s.Partecipant[i])) {
                m_driverTexts = i;
                break;
            }
        }
        // Only the first player-made driver's texts are written, on the render side.
        if (m_driverTexts >= 0) {
            const VehicleCustomization& customization = s.Partecipant[m_driverTexts]->Customization;
            if (!CustomTextureCmd::Post(graphics.GetThreadManager(), &graphics, customization.m_crewLivery))
                data->Report("pre-loading: no thread manager for the player-made driver's texts");
        }
        m_state = kPassFrame;
        return false;
    }
    // Puts one more call of Run between posting the driver's texts and starting the body textures
    // that follow.
    case kPassFrame:
        m_state = kCarTextures;
        return false;
    case kCarTextures:
        StartTextureJobs(*data, false);
        m_state = kWaitCarTextures;
        return false;
    case kWaitCarTextures:
        if (!TextureJobsFinished()) return false;
        // The body jobs are freed before the glass jobs are added, so the next wait looks at glass
        // jobs alone. The log is kept, and the glass lines follow the body lines in it.
        DropFinishedJobs();
        m_state = kGlassTextures;
        return false;
    case kGlassTextures:
        StartTextureJobs(*data, true);
        m_state = kWaitGlassTextures;
        return false;
    case kWaitGlassTextures:
        if (!TextureJobsFinished()) return false;
        // Binding waits for both passes, body and glass, and comes before the race set is
        // requested.
        BindPaintedTextures(*data);
        DropFinishedJobs();
        m_state = kRequestRaceSet;
        return false;
    case kRequestRaceSet:
        if (!RequestRaceSet(*data)) {
            // Nothing was asked for: the track would never come.
            m_state = kBegin;
            Watch(nullptr);
            return data->Fail("pre-loading: the installation has no resource set for the race's game mode");
        }
        m_state = kWaitTrack;
        return false;
    case kWaitTrack: {
        // The failure is tested before the tracked resources, since a track that was given up
        // would otherwise be waited for in every later call.
        if (m_bTrackFailed) {
            // The set manager has given up on the track: the race cannot be built.
            m_state = kBegin;
            Watch(nullptr);
            return data->Fail("pre-loading: the track \"" + m_trackFailure + "\" could not be built");
        }
        std::vector<ResourceId> tracks;
        // Zero tracks means it is still being made; the first one to appear ends the step.
        if (data->m_pSets->GetTrackedResources(Names::kTrack, tracks) == 0) return false;
        m_state = kBegin;
        Watch(nullptr);
        return true;
    }
    }
    // Reached only with a state that no case handles: the step starts over next time and reports
    // itself done.
    m_state = kBegin;
    return true;
}

// Collects the requests of all racing participants and sends them as one set. Player-made drivers
// take their detail, glass and livery from their customization, the others from pilot and vehicle.
// A builder that answers false leaves out just its own request.
void QEL_PreLoadingStep::RequestPreLoading(RaceConstruction::RaceData& data)
{
    QEL_GraphicResourceManager& graphics = *data.m_pGraphics;
    const CAbsRaceSettings& s = *data.m_pSettings;
    SetParameterList list;
    // Each request and its id are recorded together, so IsPreLoadingServed waits for what was
    // asked and nothing else.
    auto add = [&](const ZUN::CObjectId& type, const ResourceParams& params) {
        list.push_back({type, params});
        m_requestedIds.push_back(graphics.MakeResourceId(type, &params, 0));
    };
    const ZUN::CObjectId assetKey;
    for (int32_t i = 0; i < s.GetRacingCount(); ++i) {
        const CVehicleCfg& p = *s.Partecipant[i];
        const VehicleCustomization& customization = p.Customization;
        ResourceParams car;
        // Without car parameters the participant asks for nothing at all, so no id of its own can
        // hold up the wait.
        if (!BuildCarParams(p.Vehicle, p.Pilot, assetKey, i, car)) continue;
        ResourceParams detail, livery, glass, mask, textures;
        if (IsCustomPilot(p)) {
            if (BuildCustomCarDetailParams(p.Vehicle, s.Track, customization, detail)) add(kDetailData, detail);
            // The livery is painted for every player-made driver's car (below), a crew of its
            // own or not: its pattern is loaded for each of them.
            if (BuildLiveryParams(p.Vehicle, customization, livery)) add(kLiveryData, livery);
            if (BuildCustomGlassParams(p.Vehicle, s.Track, customization, glass)) {
                add(kGlassData, glass);
                add(kGlassMaskData, glass);
            }
            if (customization.m_bCustomCrew) {
                AddCrewTextureParams(textures, p.Pilot, customization, car);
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

// While requests are pending, every requested id must be present and the texture pool must exist.
// Once nothing is pending the answer is true even if some ids are missing, so a resource that
// could not be made does not stop the race from loading; the later passes cope with cars they
// cannot find.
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

// Takes ownership of the batch and the renderer and opens a log line for the job. The renderer may
// be null.
void QEL_PreLoadingStep::AddJob(int32_t participant, bool glass, TextureWriteData* batch,
                                CComposedTextureRender* renderer)
{
    // The log's size is read before the line is added, so it is the index of the line pushed next.
    // The job must be pushed first: for the very first job the index is 0 and the log then grows
    // to 1.
    m_jobs.push_back({batch, renderer, m_jobLog.size()});
    m_jobLog.push_back({participant, glass, false});
}

// Calls back for the first local human, then for all entries that are not local humans, in index
// order. With four racers and the local human at 2 the order is 2, 0, 1, 3. Only the first local
// human is passed on, as the second loop leaves out local ones.
void QEL_PreLoadingStep::PrepareParticipants(const CAbsRaceSettings& settings,
                                             const std::function<void(int32_t)>& prepare)
{
    for (int32_t i = 0; i < settings.GetRacingCount(); ++i) {
        if (IsLocalHumanEntry(*settings.Partecipant[i])) {
            prepare(i);
            break;
        }
    }
    for (int32_t i = 0; i < settings.GetRacingCount(); ++i)
        if (!IsLocalHumanEntry(*settings.Partecipant[i])) prepare(i);
}

// Creates and queues the jobs of one pass: a single batch per car for the body, or two batches
// sharing one renderer for the glass. It does not wait; Run polls TextureJobsFinished afterwards.
void QEL_PreLoadingStep::StartTextureJobs(RaceConstruction::RaceData& data, bool glass)
{
    QEL_GraphicResourceManager& graphics = *data.m_pGraphics;
    const CAbsRaceSettings& s = *data.m_pSettings;
    const ZUN::CObjectId assetKey;
    // Finds the car by rebuilding its id from parameters, and gives null when the car is not
    // loaded or has no object yet.
    auto component = [&](const ResourceParams& car) -> GCLib::GraphicComponentInterface* {
        GraphicComponentResource* found = graphics.FindGraphicComponent(kCar, &car, 0);
        return found ? found->GetObject() : nullptr;
    };
    if (!glass) {
        std::vector<int32_t> order;
        PrepareParticipants(s, [&order](int32_t i) { order.push_back(i); });
        for (int32_t i : order) {
            const CVehicleCfg& p = *s.Partecipant[i];
            const bool local = IsLocalHumanEntry(p);
            CComposedTextureRender* renderer = nullptr;
            TextureWriteData* batch = NewBodyBatch(graphics, local, &renderer);
            // The job is registered before the car is looked up, so the batch has an owner even
            // when one of the checks below skips the car.
            AddJob(i, false, batch, renderer);
            ResourceParams car, detail;
            const VehicleCustomization& customization = p.Customization;
            if (IsCustomPilot(p)) {
                if (!BuildCustomCarParams(p.Vehicle, assetKey, customization, car)) continue;
                GCLib::GraphicComponentInterface* body = component(car);
                if (!body) continue;
                ResourceParams textures, livery;
                if (customization.m_bCustomCrew) {
                    AddCrewTextureParams(textures, p.Pilot, customization, car);
                    m_requestedIds.push_back(graphics.MakeResourceId(kCarTexturesType, &textures, 0));
                }
                BuildCustomCarDetailParams(p.Vehicle, s.Track, customization, detail);
                BuildLiveryParams(p.Vehicle, customization, livery);
                // The detail request names the car (its "CarId") and finds its detail layers.
                graphics.QueueLiveryTextureWrite(batch, renderer, body, textures, detail, livery);
            } else {
                if (!BuildCarParams(p.Vehicle, p.Pilot, assetKey, i, car)) continue;
                ResourceParams textures;
                textures.AddParam(ZUN::CObjectId("CarId"), car.GetParam(ZUN::CObjectId("CarId")).view());
                textures.AddParam(ZUN::CObjectId("CrewId"), car.GetParam(ZUN::CObjectId("CrewId")).view());
                BuildCarDetailParams(p.Pilot, p.Vehicle, s.Track, detail);
                // A car that was not found goes through as null here. If the batch is then not
                // held by the queue, FinishUnstartedJobs closes it.
                graphics.QueueChassisTextureWrite(batch, renderer, component(car), textures, detail);
            }
        }
    } else {
        CustomTexturePoolResource* pool = FindTexturePool(graphics);
        for (int32_t i = 0; i < s.GetRacingCount(); ++i) {
            const CVehicleCfg& p = *s.Partecipant[i];
            const bool local = IsLocalHumanEntry(p);
            ResourceParams car, params;
            if (!BuildCarParams(p.Vehicle, p.Pilot, assetKey, i, car)) continue;
            const bool ok = IsCustomPilot(p) ? BuildCustomGlassParams(p.Vehicle, s.Track, p.Customization, params)
                                             : BuildGlassParams(p.Vehicle, s.Track, params);
            // Unlike the body pass, a car without glass parameters is skipped before any batch
            // exists, so it leaves neither a job nor a log line.
            if (!ok) continue;
            TextureWriteData* glassBatch = nullptr;
            TextureWriteData* maskBatch = nullptr;
            CComposedTextureRender* renderer = nullptr;
            NewGlassBatches(graphics, local, pool, &glassBatch, &maskBatch, &renderer);
            // The renderer is handed over with the glass job only. The mask's job carries null
            // although it is painted with the same renderer, so that the renderer is deleted once.
            AddJob(i, true, glassBatch, renderer);
            AddJob(i, true, maskBatch, nullptr);
            graphics.QueueGlassTextureWrites(glassBatch, maskBatch, renderer, component(car), params);
        }
    }
    // Has to follow the queue calls: a batch not yet queued is not held either and would be marked
    // finished too early. Without this step a skipped car's batch would keep the wait from ending.
    FinishUnstartedJobs(data);
}

// Gives null when no pool is registered under the alias or the resource found is of another type.
// The lock covers both lookups, so the id cannot go stale between them.
CustomTexturePoolResource* QEL_PreLoadingStep::FindTexturePool(QEL_GraphicResourceManager& graphics)
{
    ScopedCriticalSection guard(graphics.GetLock());
    const ResourceId poolId = graphics.FindResourceIdByAlias({kCustomTexturePool, -1});
    return poolId.id.IsEmpty() ? nullptr : dynamic_cast<CustomTexturePoolResource*>(graphics.FindResource(poolId));
}

// Allocates a batch and a renderer that the caller must pass to AddJob, which owns them from then
// on. The local human's car uses indices 0, 1 and 2 with work texture 0; the other cars use 3, 4
// and 5 with work texture 1, so they do not paint over the local one.
TextureWriteData* QEL_PreLoadingStep::NewBodyBatch(QEL_GraphicResourceManager& graphics, bool local,
                                                   CComposedTextureRender** renderer)
{
    ZUN::CRenderDevice* device = graphics.GetEngine() ? graphics.GetEngine()->GetRenderDevice() : nullptr;
    auto* batch = new TextureWriteData(local ? 0 : 3, graphics.GetWorkTexture(local ? 0 : 1), 1);
    batch->m_aPoolIndices[1] = local ? 1 : 4;
    batch->m_aPoolIndices[2] = local ? 2 : 5;
    *renderer = new CComposedTextureRender();
    (*renderer)->Init(device, kShaderFolder);
    return batch;
}

// Makes the two glass batches and their one renderer. A local car writes glass to work texture 2
// and mask to 3, the others to 4 and 5. The sources are pool slots 6 and 7, or null when there is
// no pool. The caller registers all three objects.
void QEL_PreLoadingStep::NewGlassBatches(QEL_GraphicResourceManager& graphics, bool local,
                                         CustomTexturePoolResource* pool, TextureWriteData** glass,
                                         TextureWriteData** mask, CComposedTextureRender** renderer)
{
    ZUN::CRenderDevice* device = graphics.GetEngine() ? graphics.GetEngine()->GetRenderDevice() : nullptr;
    *glass = new TextureWriteData(6, graphics.GetWorkTexture(local ? 2 : 4), 1);
    (*glass)->m_pSourceTexture = pool ? pool->GetTextureSlot(6) : nullptr;
    *renderer = new CComposedTextureRender();
    (*renderer)->InitWithTargets(device, kShaderFolder, ZUN::kClassTexture2D, QEL_GraphicResourceManager::kPoolSecondSize);
    *mask = new TextureWriteData(6, graphics.GetWorkTexture(local ? 3 : 5), 1);
    (*mask)->m_pSourceTexture = pool ? pool->GetTextureSlot(7) : nullptr;
}

// Sets the finished flag on batches that the graphics manager does not hold, which lets
// TextureJobsFinished and DropFinishedJobs treat them like painted ones.
void QEL_PreLoadingStep::FinishUnstartedJobs(RaceConstruction::RaceData& data)
{
    QEL_GraphicResourceManager& graphics = *data.m_pGraphics;
    // Never handed over (no car to paint, or not complete): nothing would finish it.
    for (JobPair& job : m_jobs)
        if (!job.batch->m_uiFinished && !graphics.HoldsTextureWrite(job.batch)) job.batch->m_uiFinished = 1;
}

// Goes through all jobs without stopping at the first unfinished one, so that each log line is
// brought up to date on every poll. An empty job list counts as finished.
bool QEL_PreLoadingStep::TextureJobsFinished()
{
    bool all = true;
    for (const JobPair& job : m_jobs) {
        const bool finished = job.batch->m_uiFinished != 0;
        if (job.logLine < m_jobLog.size()) m_jobLog[job.logLine].finished = finished;
        all = all && finished;
    }
    return all;
}

// Frees either all jobs or none: one unfinished batch keeps the whole list for a later call.
void QEL_PreLoadingStep::DropFinishedJobs()
{
    // A glass mask is painted with its glass job's renderer: the jobs go together, once
    // none is still in the texture queue.
    for (const JobPair& job : m_jobs)
        if (!job.batch->m_uiFinished) return;
    for (JobPair& job : m_jobs) {
        delete job.batch;
        delete job.renderer;
    }
    m_jobs.clear();
}

// Finds each racing car again by the parameters it was requested with and binds the painted
// textures to it. Cars that are missing or have no object are passed over.
void QEL_PreLoadingStep::BindPaintedTextures(RaceConstruction::RaceData& data)
{
    QEL_GraphicResourceManager& graphics = *data.m_pGraphics;
    const CAbsRaceSettings& s = *data.m_pSettings;
    for (int32_t i = 0; i < s.GetRacingCount(); ++i) {
        const CVehicleCfg& p = *s.Partecipant[i];
        ResourceParams car;
        if (!BuildCarParams(p.Vehicle, p.Pilot, ZUN::CObjectId(), i, car)) continue;
        GraphicComponentResource* found = graphics.FindGraphicComponent(kCar, &car, 0);
        if (!found || !found->GetObject()) continue;
        graphics.BindPaintedTextures(found->GetObject(), std::string(car.GetParam(ZUN::CObjectId("CarId")).view()),
                                     IsLocalHumanEntry(p), IsCustomPilot(p));
    }
}

// Builds the list for the race itself: track, cars, dirt textures, phantoms, and a cockpit for
// local humans only. The result is the set manager's answer, and Run ends the step with a failure
// when it is false.
bool QEL_PreLoadingStep::RequestRaceSet(RaceConstruction::RaceData& data)
{
    const CAbsRaceSettings& s = *data.m_pSettings;
    SetParameterList list;
    // The result is not looked at here because Run has already built the same request from these
    // settings and stopped if that failed.
    AddTrackRequest(s.Track, list);
    const ZUN::CObjectId assetKey;
    for (int32_t i = 0; i < s.GetRacingCount(); ++i) {
        const CVehicleCfg& p = *s.Partecipant[i];
        const VehicleCustomization& customization = p.Customization;
        if (IsLocalHumanEntry(p)) AddCockpitRequest(p.Vehicle, p.Pilot, assetKey, &customization, list);
        AddRaceCarRequest(p.Vehicle, p.Pilot, assetKey, s.Track, i, customization, list);
        AddDirtTextureRequest(p.Vehicle, s.Track, list);
    }
    // Entries past the racing count are the phantoms, numbered from 0 again: with six racers among
    // eight entries, entries 6 and 7 become phantoms 0 and 1.
    for (int32_t i = s.GetRacingCount(); i < int32_t(s.Partecipant.Count()); ++i)
        AddPhantomCarRequest(s.Partecipant[i]->Vehicle, assetKey, i - s.GetRacingCount(), list);
    return data.m_pSets->RequestSet(s.GameMode, list);
}
