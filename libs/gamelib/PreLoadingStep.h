// The race construction's first step (at the first hook, once a frame until done): asks the
// resource-set manager for the participants' car resources and textures, prepares the
// composed car textures, then asks for the race's own set (track, cars, cockpit, dirt,
// phantoms) and waits until the track is there. A race on the track of the previous race
// skips straight to the race set.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game3d/resources/SetManager.h"
#include "game3d/resources/WorkSequence.h"

namespace RaceConstruction {
class RaceData;
}
namespace ResourceManagement {
class CustomTexturePoolResource;
class QEL_GraphicResourceManager;
} // namespace ResourceManagement
class CAbsRaceSettings;
class CComposedTextureRender;
class TextureWriteData;

class QEL_PreLoadingStep : public WorkSequence::SequenceStep, private ResourceManagement::SetManager::Observer {
public:
    // The progress of one race; 0 again once the step has finished.
    enum eState : int32_t {
        kBegin = 0,
        kRequestPreLoading,
        kWaitPreLoading,
        kDriverTexts,
        kPassFrame,
        kCarTextures,
        kWaitCarTextures,
        kGlassTextures,
        kWaitGlassTextures,
        kRequestRaceSet,
        kWaitTrack,
    };
    // One composition of a participant's textures; "finished" once the texture sequence has
    // written (or refused) it; a job that could not be started is finished at once rather
    // than waited for.
    struct TextureJob {
        int32_t participant;
        bool glass;
        bool finished;
    };
    // The folder of the composed textures' shaders.
    static constexpr const char* kShaderFolder = "Media/Shaders/";
    // Lets go of the set manager whose track group it watches, before that manager goes.
    void StopWatching() { Watch(nullptr); }

    QEL_PreLoadingStep() : SequenceStep(kFirstHook) {}
    QEL_PreLoadingStep(const QEL_PreLoadingStep&) = delete;
    QEL_PreLoadingStep& operator=(const QEL_PreLoadingStep&) = delete;
    ~QEL_PreLoadingStep() override;
    bool Run(WorkSequence::SequenceData* data) override;

    eState GetState() const { return m_state; }
    // The jobs of the current race (kept until the next race begins).
    const std::vector<TextureJob>& GetTextureJobs() const { return m_jobLog; }
    // The participant whose driver texts were posted for this race; -1 for none.
    int32_t GetDriverTextsParticipant() const { return m_driverTexts; }
    const std::vector<ZUN::CObjectId>& GetRequestedIds() const { return m_requestedIds; }

    // The racing participants in the order they are prepared: the first local human (its
    // textures are the large ones) alone, then every participant that is not a local human,
    // in order; a second local human is prepared by neither pass.
    static void PrepareParticipants(const CAbsRaceSettings& settings, const std::function<void(int32_t)>& prepare);

    // The batches a car's painted textures are written in, and the renderer that paints
    // them; the caller owns all and frees them once written. The body: the livery and
    // detail layers into the chassis work texture (the large one for the local player).
    static TextureWriteData* NewBodyBatch(ResourceManagement::QEL_GraphicResourceManager& graphics, bool local,
                                          CComposedTextureRender** renderer);
    // The windscreen and its mask into the glass work textures, over the pool's glass
    // slots (none without a pool); both are painted with the one renderer.
    static void NewGlassBatches(ResourceManagement::QEL_GraphicResourceManager& graphics, bool local,
                                ResourceManagement::CustomTexturePoolResource* pool, TextureWriteData** glass,
                                TextureWriteData** mask, CComposedTextureRender** renderer);
    // The program's texture pool (null before it is built).
    static ResourceManagement::CustomTexturePoolResource* FindTexturePool(
        ResourceManagement::QEL_GraphicResourceManager& graphics);

    // The set asked for the participants' car resources.
    static constexpr ZUN::CObjectId kPreLoadingSet{"PreLoading"};

private:
    void OnCreationFailed(const ZUN::CObjectId& group, const ResourceManagement::ResourceParams& request) override;
    void RequestPreLoading(RaceConstruction::RaceData& data);
    bool IsPreLoadingServed(RaceConstruction::RaceData& data);
    void StartTextureJobs(RaceConstruction::RaceData& data, bool glass);
    // A batch and the renderer that paints it (none for a glass mask), the step's own, and
    // the line of the job log it reports to.
    struct JobPair {
        TextureWriteData* batch;
        CComposedTextureRender* renderer;
        size_t logLine;
    };
    void AddJob(int32_t participant, bool glass, TextureWriteData* batch, CComposedTextureRender* renderer);
    // Jobs the graphic resource manager neither runs nor keeps waiting are finished here.
    void FinishUnstartedJobs(RaceConstruction::RaceData& data);
    bool TextureJobsFinished();
    // Deletes the jobs' batches and renderers once every job has finished.
    void DropFinishedJobs();
    void BindPaintedTextures(RaceConstruction::RaceData& data);
    // False when the set manager has no set for the race's game mode (nothing asked for).
    bool RequestRaceSet(RaceConstruction::RaceData& data);
    void Watch(ResourceManagement::SetManager* sets);

    eState m_state = kBegin;
    std::vector<JobPair> m_jobs;
    std::vector<TextureJob> m_jobLog;
    std::vector<ZUN::CObjectId> m_requestedIds;
    int32_t m_driverTexts = -1;
    // Set when the resource-set manager reports that a track could not be built.
    bool m_bTrackFailed = false;
    std::string m_trackFailure;
    ResourceManagement::SetManager* m_pWatched = nullptr;
};
