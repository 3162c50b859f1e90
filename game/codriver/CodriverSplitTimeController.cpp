/*
 * Comments once on each new split count. CheckSplit compares the count of the car's current track
 * sample with m_iLastSplit, lets ComputeFacts fill m_Info, evaluates the message tree and puts the
 * result in the slot, from which TakeNotification hands it on. The tree reads m_Info by name
 * through the registered controller, so the facts must be complete before Evaluate. Reset has to
 * run before a new stage, or its low split counts would be taken for old ones.
 */
#include "game/codriver/CodriverSplitTimeController.h"

#include "libs/collisionlib/SplineInfo.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/PlayComponent.h"
#include "libs/gamelib/RaceStandings.h"
#include "libs/gamelib/VData.h"
#include "libs/genericlib/MetadataRegistryContext.h"

ZUN_METADATA_DEFINE(CodriverSplitTimeController::Info, "CodriverSplitTimeController::Info")
{
    // The strings are what the tree's conditions refer to; a renamed one no longer matches the
    // data file, although the code still compiles.
    c.Member("CurrentPosition", &Info::CurrentPosition);
    c.Member("PreviousPosition", &Info::PreviousPosition);
    c.Member("DifferenceWithPreviousSector", &Info::DifferenceWithPreviousSector);
    c.Member("FirstSectorEnd", &Info::FirstSectorEnd);
    c.Member("GainedTime", &Info::GainedTime);
    c.Member("LostTime", &Info::LostTime);
}

ZUN_METADATA_DEFINE(CodriverSplitTimeController, "CodriverSplitTimeController")
{
    c.NoInstancer();
    c.Member("Info", &CodriverSplitTimeController::m_Info);
}

CodriverSplitTimeController::CodriverSplitTimeController(GameObjectComponent* ai, CXR_PlayComponent* play,
                                                         const char* path)
    : m_pAI(ai), m_pPlay(play)
{
    if (path && *path) m_tree = CodriverMessageNode::ReadFile(path, "SplitTimeList", "SplitTime", &m_loadError);
    Reset();
    ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry();
    // Registers only when the name is free; m_bRegistered records whether the destructor has
    // anything to undo.
    if (!registry->Find(kRegistryName)) m_bRegistered = registry->InsertObject(kRegistryName, this) != nullptr;
}

CodriverSplitTimeController::~CodriverSplitTimeController()
{
    if (!m_bRegistered) return;
    ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry();
    const ZUN::RegistryBinding* b = registry->Find(kRegistryName);
    if (b && b->pObject == this) registry->Unregister(kRegistryName);
}

void CodriverSplitTimeController::Reset()
{
    m_iLastSplit = 0;
    m_slot.Clear();
}

int CodriverSplitTimeController::SplitCount(const CXR_PlayComponent* play)
{
    const CXR_SplineInfo* sample = play ? play->GetCurrentSample() : nullptr;
    // A sample without a sector (255) lies before the first split.
    if (!sample || sample->m_ucSector == CXR_PlayComponent::kNoSector) return 0;
    // The sector number serves as the count of splits passed: in sector 2 the latest split is
    // index 1.
    return sample->m_ucSector;
}

size_t CodriverSplitTimeController::PlayerEntry(const RaceStandings& standings)
{
    CAbsRace* race = CurrentRace.Get();
    const VData* human = race ? race->GetHumanVData(0) : nullptr;
    // Without a race or a human car the result is entry 0, so callers must check that Entries is
    // not empty before using it.
    return human ? standings.FindParticipant(human->participant) : 0;
}

void CodriverSplitTimeController::CheckSplit() { CheckSplit(SplitCount(m_pPlay)); }

void CodriverSplitTimeController::CheckSplit(int splits)
{
    if (splits <= m_iLastSplit || !m_tree) return;
    // Noted before the standings are looked at, so a split without standings is not tried again.
    // If the count jumps from 1 to 3, only 3 is commented on.
    m_iLastSplit = splits;
    const RaceStandings* standings = RaceStandings::Current();
    // A race whose mode fills no entries (no lone stage) has nothing to compare.
    if (!standings || standings->Entries.empty()) return;
    CAbsRace* race = CurrentRace.Get();
    // m_Info is filled even when this returns false; the result only decides whether anything is
    // posted.
    if (!ComputeFacts(m_Info, splits, *standings, PlayerEntry(*standings), race && race->IsOnline())) return;
    CodriverMessageNode::Result result;
    if (!m_tree->Evaluate(result)) return;
    // Posted even when no node gave an id: the voice finds no recording for it.
    CodriverSplitTimeNotification n;
    n.MessageGroupId = result.Id;
    n.Value = result.Value;
    n.Valid = 1;
    PostNotification(n);
}

bool CodriverSplitTimeController::ComputeFacts(Info& info, int splits, const RaceStandings& standings, size_t who,
                                               bool online)
{
    const int split = splits - 1;
    info.CurrentPosition = 1 + standings.PositionAtSplit(who, split);
    info.FirstSectorEnd = splits == 1;
    // The first split has no earlier one to compare with, and split - 1 would be index -1, so
    // neutral facts are set instead.
    if (splits <= 1) {
        info.PreviousPosition = info.CurrentPosition;
        info.GainedTime = info.LostTime = false;
        info.DifferenceWithPreviousSector = 0;
        return true;
    }
    info.PreviousPosition = 1 + standings.PositionAtSplit(who, split - 1);
    const bool leading = info.CurrentPosition == 1;
    const float g = leading ? standings.GapBehindAtSplit(who, split) : standings.GapAheadAtSplit(who, split);
    // The earlier gap is taken on the same side as the current one, even if the player was not
    // leading then. For a player in third, 4.0 ahead at the last split and 3.2 now sets
    // GainedTime.
    const float h = leading ? standings.GapBehindAtSplit(who, split - 1) : standings.GapAheadAtSplit(who, split - 1);
    info.GainedTime = h > g;
    info.LostTime = g > h;
    // Negative when places were won: from 4th to 2nd gives -2.
    info.DifferenceWithPreviousSector = info.CurrentPosition - info.PreviousPosition;
    return !(leading && online);
}
