// Builds a race: the pre-loading (the race's resource sets), loading, transfer, set-up,
// driver-name and final steps run one after the other on one race data record, at the engine's hooks and on the
// worker; the data is marked ready when the last has run (or failed, with its reason in
// the data's report).
#pragma once
#include "libs/gamelib/FinalStep.h"
#include "libs/gamelib/LoadingStep.h"
#include "libs/gamelib/PreLoadingStep.h"
#include "libs/gamelib/RaceData.h"
#include "libs/gamelib/SetupStep.h"
#include "libs/gamelib/TransferStep.h"
#include "libs/gamelib/WriteDriverNameStep.h"
#include "game3d/resources/WorkSequence.h"
#include "libs/genericlib/Functor.h"

class CAbsRaceSettings;
class WorkingThread;

namespace RaceConstruction {

class RaceFactory {
public:
    RaceFactory();
    ~RaceFactory();
    RaceFactory(const RaceFactory&) = delete;
    RaceFactory& operator=(const RaceFactory&) = delete;

    // A new record with copies of the settings and request, and the sequence started on it
    // at the engine's hooks (worker steps on the worker given, or the program's). Null when
    // memory runs out. The caller releases the record (ReleaseRaceData) once it is ready.
    RaceData* CreateRaceData(const CAbsRaceSettings& settings, const RaceRequest& request,
                             ZUN::CThreadManager* engine, ZUN::CInputManager* input, WorkingThread* worker = nullptr);
    WorkSequence::Sequence& GetSequence() { return m_sequence; }
    // The managers the next races ask their resource sets of (not owned; null: the races
    // are built from their track files alone). The steps let go of managers given before, so
    // that those may go first.
    void SetResourceManagers(ResourceManagement::QEL_GraphicResourceManager* graphics,
                             ResourceManagement::SetManager* sets)
    {
        if (sets != m_pSets) m_preLoading.StopWatching();
        m_pGraphics = graphics;
        m_pSets = sets;
    }
    ResourceManagement::QEL_GraphicResourceManager* GetGraphics() const { return m_pGraphics; }
    ResourceManagement::SetManager* GetSets() const { return m_pSets; }
    // The graphics the next races are completed in (not owned; null: none).
    void SetRaceGraphics(RaceGraphics* graphics) { m_pRaceGraphics = graphics; }
    QEL_PreLoadingStep& GetPreLoadingStep() { return m_preLoading; }
    QEL_WriteDriverNameStep& GetWriteDriverNameStep() { return m_writeDriverName; }
    QEL_FinalStep& GetFinalStep() { return m_final; }

private:
    void OnSequenceDone(WorkSequence::SequenceData* data);

    ZUN::GFunctor1C<RaceFactory, WorkSequence::SequenceData*> m_done{this, &RaceFactory::OnSequenceDone};
    ResourceManagement::QEL_GraphicResourceManager* m_pGraphics = nullptr;
    ResourceManagement::SetManager* m_pSets = nullptr;
    RaceGraphics* m_pRaceGraphics = nullptr;
    QEL_PreLoadingStep m_preLoading;
    QEL_LoadingStep m_loading;
    TransferStep m_transfer;
    QEL_SetupStep m_setup;
    QEL_WriteDriverNameStep m_writeDriverName;
    QEL_FinalStep m_final;
    WorkSequence::Sequence m_sequence;
};

} // namespace RaceConstruction
