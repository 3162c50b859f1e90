/*
 * Turns an arming of m_bEnableUpdate into at most one posted message. Update reads the split count
 * from the car's track sample and hands it to RallyCheck, which disarms itself, refreshes m_Info
 * through ComputeFacts when the count has grown, and then evaluates the message tree. The tree is
 * passed no facts: its conditions look them up by name, so m_Info has to be written before
 * Evaluate runs.
 */
#include "game/codriver/CodriverRaceController.h"

#include "game/codriver/CodriverSplitTimeController.h"
#include "libs/gamelib/RaceStandings.h"
#include "libs/genericlib/MetadataRegistryContext.h"

ZUN_METADATA_DEFINE(CodriverRaceController::Info, "CodriverRaceController::Info")
{
    c.Member("LastStageOfRally", &Info::LastStageOfRally);
    c.Member("PlayerPositionInChampionship", &Info::PlayerPositionInChampionship);
    c.Member("PlayerPositionInRally", &Info::PlayerPositionInRally);
    c.Member("GainedTime", &Info::GainedTime);
    c.Member("LostTime", &Info::LostTime);
    c.Member("GainedPositions", &Info::GainedPositions);
    c.Member("LostPositions", &Info::LostPositions);
}

ZUN_METADATA_DEFINE(CodriverRaceController, "CodriverRaceController")
{
    c.NoInstancer();
    c.Member("Info", &CodriverRaceController::m_Info);
    c.Member("m_bEnableUpdate", &CodriverRaceController::m_bEnableUpdate);
}

CodriverRaceController::CodriverRaceController(GameObjectComponent* ai, CXR_PlayComponent* play, const char* path)
    : m_pAI(ai), m_pPlay(play)
{
    if (path && *path)
        m_tree = CodriverMessageNode::ReadFile(path, "CodriverRallyChampionship", "Node", &m_loadError);
    ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry();
    // The first instance to take the name keeps it; a second one finds it in use and leaves
    // m_bRegistered false, so its destructor leaves the registry alone.
    if (!registry->Find(kRegistryName)) m_bRegistered = registry->InsertObject(kRegistryName, this) != nullptr;
    Reset();
}

CodriverRaceController::~CodriverRaceController()
{
    if (!m_bRegistered) return;
    ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry();
    const ZUN::RegistryBinding* b = registry->Find(kRegistryName);
    // The name is removed only while it still points at this object, so another object's binding
    // survives.
    if (b && b->pObject == this) registry->Unregister(kRegistryName);
}

void CodriverRaceController::Reset()
{
    m_iLastSplit = 0;
    m_slot.Clear();
}

void CodriverRaceController::Update() { RallyCheck(CodriverSplitTimeController::SplitCount(m_pPlay)); }

void CodriverRaceController::RallyCheck(int splits)
{
    if (!m_bEnableUpdate) return;
    // Cleared before the other tests, so an arming is spent even when there is no tree or no group
    // to post.
    m_bEnableUpdate = false;
    if (!m_tree) return;
    const RaceStandings* standings = RaceStandings::Current();
    // The facts are worked out once per new split count; otherwise the last ones stay.
    if (standings && !standings->Entries.empty() && splits > m_iLastSplit) {
        m_iLastSplit = splits;
        ComputeFacts(m_Info, splits, *standings, CodriverSplitTimeController::PlayerEntry(*standings));
    }
    CodriverMessageNode::Result result;
    if (!m_tree->Evaluate(result) || result.Id.IsEmpty()) return;
    CodriverRaceNotification n;
    n.MessageGroupId = result.Id;
    n.Value = result.Value;
    n.Valid = 1;
    PostNotification(n);
}

void CodriverRaceController::ComputeFacts(Info& info, int splits, const RaceStandings& standings, size_t who)
{
    // Split counts start at 1 and split indexes at 0: a count of 2 reads index 1.
    const int split = splits - 1;
    info.LastStageOfRally = standings.LastStageOfRally;
    if (who < standings.Entries.size() && standings.Entries[who].ChampionshipPoints > 0)
        info.PlayerPositionInChampionship = 1 + standings.ChampionshipPositionAtSplit(who, split);
    else
        info.PlayerPositionInChampionship = int32_t(standings.GetParticipantCount()) - 1;
    info.PlayerPositionInRally = 1 + standings.RallyPositionAtSplit(who, split);
    const bool leading = info.PlayerPositionInRally == 1;
    const float g = leading ? standings.RallyGapBehindAtSplit(who, split) : standings.RallyGapAheadAtSplit(who, split);
    // Both gaps are taken on the side chosen by the position at the split. For a player not
    // leading, 5.0 ahead before the stage and 3.5 now sets GainedTime; equal gaps set neither
    // flag.
    const float h = leading ? standings.RallyGapBehindBeforeStage(who) : standings.RallyGapAheadBeforeStage(who);
    info.GainedTime = h > g;
    info.LostTime = g > h;
    const int before = 1 + standings.RallyPositionBeforeStage(who);
    // A smaller number is a better place: 4 before and 2 now is a gain, and an unchanged place
    // leaves both flags false.
    info.GainedPositions = info.PlayerPositionInRally < before;
    info.LostPositions = info.PlayerPositionInRally > before;
}
