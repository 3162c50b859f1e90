/*
 * Replays a loaded ghost run beside the race and keeps the distance the ghost still has to go. The
 * constructor reads the file, builds the trail and leaves the run rewound but stopped. The race
 * events then drive it: the begin starts the run and places the ghost, and each step sets a pose,
 * advances the run and moves the follower from which the distance is taken. Whether the run is
 * playing decides if a step shows or hides the ghost.
 */
#include "libs/gamelib/ChallengePhantomPlayer.h"

#include <cmath>

#include "game/phantom/PhantomStateFactory.h"
#include "game/phantom/PhantomsRegister.h"
#include "libs/collisionlib/CurveFollower.h"
#include "libs/collisionlib/SampledSpline.h"
#include "libs/gamelib/NetPhantomSlot.h"
#include "platform/engine/FileInputStream.h"
#include "platform/engine/FilePaths.h"

namespace {
SinglePlayerGhostStateFactory g_playerGhostStates;
} // namespace

float GhostRemainingDistance(float startDistance, float lapReference, const CXR_CurveFollower* follower, int32_t laps)
{
    const CXR_SampledSpline* spline = follower ? follower->GetSpline() : nullptr;
    if (!spline || laps < 0) return startDistance;
    const float lap = spline->IsClosed() ? spline->GetLength() : spline->GetLength() - 200.0f;
    // An open spline of 5200 m counts as a 5000 m lap. On lap 0, with the follower 4000 m from the
    // reference, 1 * 5000 - 4000 = 1000 m are covered, so a start distance of 5000 leaves 4000.
    const float covered = float(laps + 1) * lap - SplineDistanceFrom(lapReference, *follower);
    return startDistance > covered ? startDistance - covered : 0.0f;
}

ChallengePhantomPlayer::ChallengePhantomPlayer(Publisher<RaceLifeCycleEventsObserver>* lifeCycle,
                                               PhantomsRegister* ghosts, CVehicleCfg* participant,
                                               const ParticipantId& ghostId, const std::string& fileName,
                                               const CXR_SampledSpline* trackSpline, PhantomEventsObserver* pathTarget,
                                               CollisionLib::Terrain* ground)
    : m_ghost(&g_playerGhostStates),
      m_trail(GetPhantomSplineConfig()),
      m_pathLink(pathTarget),
      m_pGhosts(ghosts),
      m_pSpline(trackSpline)
{
    m_pRun->SetCapacity(kRoom);
    m_ghost.SetConfig(participant);
    m_ghost.SetParticipant(ghostId);
    m_ghost.SetActive(false);
    // Subscribed before the file is read, so that the path target is already listening when
    // AttachTrail is called below.
    if (pathTarget) m_pathLink.SetPublisher(&m_ghost.GetEvents());
    if (m_pGhosts) m_pGhosts->Add(&m_ghost);
    std::string native;
    ZUN::FileInputStream in;
    // Each way to fail leaves a reason in m_loadError and the ghost inactive, though still in the
    // register.
    if (!ZUN::ResolveGamePath(fileName.c_str(), native)) {
        m_loadError = "ghost file \"" + fileName + "\": " + ZUN::GetLastFileError();
    } else if (!in.Open(native)) {
        m_loadError = "ghost file " + native + " does not open";
    } else if (m_pRun->ReadFrom(in, m_loadError)) {
        m_ghost.SetResults(m_pRun->GetResults());
        m_ghost.SetActive(true);
        // The trail plays the run through; it waits at its start for the race.
        m_trail.Build(*m_pRun, ground);
        m_pRun->Rewind(true);
        m_pRun->StopPlaying();
        m_ghost.AttachTrail(&m_trail);
    }
    // Joined last, so race events find the run and the ghost already set up.
    if (lifeCycle) m_link.SetPublisher(lifeCycle);
}

ChallengePhantomPlayer::~ChallengePhantomPlayer()
{
    // The register was given a pointer to a member of this object, so it has to be taken out
    // before the member dies.
    if (m_pGhosts) m_pGhosts->Remove(&m_ghost);
    m_pathLink.Detach();
    m_link.Detach();
}

float ChallengePhantomPlayer::DistanceFromFollower() const
{
    const float length = m_pSpline ? m_pSpline->GetLength() : 0.0f;
    // On a 5000 m spline with the follower at 1200 m this gives 3700. Without a spline the length
    // counts as 0 and the result is negative.
    return length - m_ghost.GetFollower().GetDistanceFromStart() - kEndMargin;
}

void ChallengePhantomPlayer::PlaceFollower()
{
    m_ghost.StartFollower(m_pSpline, 0.0f);
    // Set directly, past the step limit of OnRaceStep, because the move back to the start can be
    // far larger than that limit.
    m_fGhostDistance = DistanceFromFollower();
}

void ChallengePhantomPlayer::OnRaceBegin()
{
    m_pRun->Rewind(true);
    if (m_pRun->GetCount() == 0) return;
    // OnRaceStep hides the ghost once its run stops, so each race has to show it again.
    m_ghost.SetActive(true);
    const SinglePlayerGhostState& pose = m_pRun->Current();
    m_ghost.SetPose(pose.position, pose.rotation);
    PlaceFollower();
}

void ChallengePhantomPlayer::OnRaceStep()
{
    if (!m_pRun->IsPlaying()) {
        m_ghost.SetActive(false);
        return;
    }
    const SinglePlayerGhostState& pose = m_pRun->Current();
    m_ghost.SetPose(pose.position, pose.rotation);
    m_pRun->NextFrame();
    m_ghost.Update();
    const float x = DistanceFromFollower();
    // Compared with the last value taken: 1500 to 1498.8 is accepted, while -98 to 4900 is refused
    // and the old value stays until a reading comes within the limit.
    if (std::fabs(x - m_fGhostDistance) < kMaxDistanceStep) m_fGhostDistance = x;
}

void ChallengePhantomPlayer::OnRaceRestart()
{
    if (m_pRun->GetCount() == 0) return;
    const bool wasPlaying = m_pRun->IsPlaying();
    m_pRun->Rewind(true);
    const SinglePlayerGhostState& pose = m_pRun->Current();
    m_ghost.SetPose(pose.position, pose.rotation);
    // The first pose is already set, so the next step goes on with the one after it.
    m_pRun->NextFrame();
    PlaceFollower();
    m_ghost.Update();
    // PlaceFollower took the distance before Update ran, so it is taken again.
    m_fGhostDistance = DistanceFromFollower();
    // Rewind(true) sets the run playing; a run that was stopped before the restart stays stopped
    // until OnRaceBegin.
    if (!wasPlaying) m_pRun->StopPlaying();
}
