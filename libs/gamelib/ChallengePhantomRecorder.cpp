/*
 * Records the human's run while the best run so far plays as a ghost, using two run buffers. Each
 * race step replays one sample of the best and captures one of the current; the finish decides
 * whether the current run wins, writes it out and swaps the buffers. The ghost's active flag
 * doubles as the mark that a best run exists.
 */
#include "libs/gamelib/ChallengePhantomRecorder.h"

#include "game/phantom/PhantomStateFactory.h"
#include "game/phantom/PhantomsRegister.h"
#include "platform/engine/AtomicFileWriter.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/VectorOutputStream.h"

namespace {
SinglePlayerGhostStateFactory g_recorderGhostStates;
} // namespace

ChallengePhantomRecorder::ChallengePhantomRecorder(const Physics::Vehicle* vehicle, const CAbsVehicleResults* results,
                                                   CVehicleCfg* participant, const ParticipantId& ghostId,
                                                   Publisher<RaceLifeCycleEventsObserver>* lifeCycle,
                                                   PhantomsRegister* ghosts, PhantomEventsObserver* pathTarget,
                                                   CollisionLib::Terrain* ground)
    : m_ghost(&g_recorderGhostStates),
      m_trail(GetPhantomSplineConfig()),
      m_pGround(ground),
      m_pathLink(pathTarget),
      m_pGhosts(ghosts)
{
    m_pCurrent->SetCapacity(kRoom);
    m_pBest->SetCapacity(kRoom);
    m_pCurrent->BindVehicle(vehicle, results);
    m_ghost.SetConfig(participant);
    m_ghost.SetParticipant(ghostId);
    // HasBestRun reads this flag, so the ghost may be activated only once m_pBest holds a run.
    m_ghost.SetActive(false);
    if (pathTarget) m_pathLink.SetPublisher(&m_ghost.GetEvents());
    if (m_pGhosts) m_pGhosts->Add(&m_ghost);
    if (lifeCycle) m_link.SetPublisher(lifeCycle);
}

ChallengePhantomRecorder::~ChallengePhantomRecorder()
{
    // The register was given a pointer to m_ghost, which must not stay there after this object is
    // gone.
    if (m_pGhosts) m_pGhosts->Remove(&m_ghost);
    m_pathLink.Detach();
    m_link.Detach();
}

std::string ChallengePhantomRecorder::GetFilePath()
{
    std::string root = ZUN::GetSaveRoot();
    // "/save" and "/save/" both give "/save/BestGhost.bin"; an empty root gives the bare file
    // name.
    if (!root.empty() && root.back() != '/') root += '/';
    return root + kFileName;
}

void ChallengePhantomRecorder::OnRaceBegin()
{
    m_pCurrent->StartWriting(kRate, true);
    if (HasBestRun()) m_pBest->Rewind(true);
}

void ChallengePhantomRecorder::OnRaceStep()
{
    // The pose is taken before the run advances, so the first step shows the first sample. When
    // the best run ends before the human's, the ghost keeps its last pose and recording goes on.
    if (m_pBest->IsPlaying()) {
        const SinglePlayerGhostState& pose = m_pBest->Current();
        m_ghost.SetPose(pose.position, pose.rotation);
        m_pBest->NextFrame();
    }
    if (m_pCurrent->IsWriting()) m_pCurrent->CaptureFrame();
}

void ChallengePhantomRecorder::OnRaceFinished()
{
    m_pCurrent->StopWriting();
    m_pBest->StopPlaying();
    // Only a run that reached the finish can be the best: a retired short run is no record.
    if (m_pCurrent->GetResults().fRealDistanceFromEnd != 0.0f || m_pCurrent->GetCount() == 0) return;
    // A tie keeps the old best, since only a strictly longer best is replaced.
    if (HasBestRun() && !(m_pBest->GetDuration() > m_pCurrent->GetDuration())) return;
    m_writeError.clear();
    // Written before the swap, while m_pCurrent still holds the new run. The result is not needed
    // here: after a failed write the reason is in m_writeError and the run still becomes the best
    // for this session.
    WriteBestFile(*m_pCurrent);
    // The old best moves into m_pCurrent, where the next race's recording starts.
    m_pCurrent->Swap(*m_pBest);
    m_ghost.SetResults(m_pBest->GetResults());
    m_ghost.SetActive(true);
    // The trail plays the run through; the best run waits for the next race's start.
    m_trail.Build(*m_pBest, m_pGround);
    m_pBest->Rewind(true);
    m_pBest->StopPlaying();
    // Attached only after Build, so listeners are handed the trail of the new best run.
    m_ghost.AttachTrail(&m_trail);
}

bool ChallengePhantomRecorder::WriteBestFile(const Run& run)
{
    ZUN::VectorOutputStream bytes;
    // The run is put together in memory first, so one that cannot be serialised never touches the
    // file.
    if (!run.WriteTo(bytes)) {
        m_writeError = "the best ghost could not be put together";
        return false;
    }
    ZUN::AtomicFileWriter writer;
    std::string reason;
    const std::string path = GetFilePath();
    // The chain stops at the first step that fails, so the reason belongs to that step and Commit
    // runs only after a complete write.
    if (writer.Begin(path, 0644, &reason) != ZUN::SaveIoError::None ||
        writer.Write(bytes.GetBytes().data(), bytes.GetBytes().size(), &reason) != ZUN::SaveIoError::None ||
        writer.Commit(&reason) != ZUN::SaveIoError::None) {
        m_writeError = path + ": " + reason;
        return false;
    }
    return true;
}
