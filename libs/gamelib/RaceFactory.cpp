/*
 * Chains six member steps into one sequence and restarts it on a new record for each race. The
 * managers and graphics set beforehand are copied into that record.
 */
#include "libs/gamelib/RaceFactory.h"

#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/genericlib/Memory.h"

namespace RaceConstruction {

RaceFactory::RaceFactory()
{
    m_sequence.AddStep(&m_preLoading);
    m_sequence.AddStep(&m_loading);
    m_sequence.AddStep(&m_transfer);
    m_sequence.AddStep(&m_setup);
    m_sequence.AddStep(&m_writeDriverName);
    m_sequence.AddStep(&m_final);
    m_sequence.SetCompletion(&m_done);
}

// Members are destroyed after this body, so the sequence detaches while its steps still exist.
RaceFactory::~RaceFactory() { m_sequence.DetachSyncStep(); }

void RaceFactory::OnSequenceDone(WorkSequence::SequenceData* data)
{
    if (data) static_cast<RaceData*>(data)->m_bReady = true;
}

RaceData* RaceFactory::CreateRaceData(const CAbsRaceSettings& settings, const RaceRequest& request,
                                      ZUN::CThreadManager* engine, ZUN::CInputManager* input, WorkingThread* worker)
{
    RaceData* data = MemNew<RaceData>();
    if (!data) return nullptr;
    data->m_pSettings = MemNew<CAbsRaceSettings>();
    data->m_pRequest = MemNew<RaceRequest>(request);
    // One exit for a failed allocation or copy: the release accepts a partly filled record.
    if (!data->m_pSettings || !data->m_pRequest || !data->m_pSettings->CopyFrom(settings)) {
        ReleaseRaceData(data);
        return nullptr;
    }
    data->m_pThreadManager = engine;
    data->m_pGraphics = m_pGraphics;
    data->m_pSets = m_pSets;
    data->m_pRaceGraphics = m_pRaceGraphics;
    data->m_pInputManager = input;
    // With no worker given, one set by an earlier call stays in use.
    if (worker) m_sequence.SetWorker(worker);
    m_sequence.AttachThreadManager(engine);
    m_sequence.SetData(data);
    // Comes last, as the steps work on the record filled above.
    m_sequence.Restart();
    return data;
}

} // namespace RaceConstruction
