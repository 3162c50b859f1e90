#include "game/flow/modules/ChampionshipStandingsSnapshot.h"

namespace {

const ZUN::CObjectId& ChampionshipKind()
{
    static const ZUN::CObjectId s_champ("ChampionshipContainer");
    return s_champ;
}

} // namespace

bool ChampionshipStandingsSnapshot::IsChampionship(const ZUN::CObjectId& container) const
{
    return m_bTaken && container.IsEqual(ChampionshipKind());
}

void ChampionshipStandingsSnapshot::Clear()
{
    m_bTaken = m_bFinished = false;
    m_iCompleted = m_iRaces = 0;
    m_pStandings.reset();
    m_aAfter.clear();
    m_aRally.clear();
}

bool ChampionshipStandingsSnapshot::Take(const IInRaceResults& source, uint32_t fieldSize)
{
    Clear();
    const ZUN::CObjectId& champ = ChampionshipKind();
    if (!source.HasContainer(champ)) return false;
    m_iCompleted = source.GetCompletedRaceCount(champ);
    m_iRaces = source.GetRaceCount(champ);
    m_bFinished = source.IsFinished(champ);
    auto standings = std::make_unique<GameData::EventResult>();
    if (!standings->CreateChampItems(fieldSize) || !source.GetStandings(champ, *standings)) {
        Clear();
        return false;
    }
    m_pStandings = std::move(standings);
    for (int32_t i = 0; i < m_iRaces; ++i) {
        auto after = std::make_unique<GameData::EventResult>();
        auto rally = std::make_unique<GameData::EventResult>();
        after->CreateChampItems(fieldSize);
        rally->CreateRallyItems(fieldSize);
        m_aAfter.push_back(source.ComputeStandingsAfter(champ, *after, i, nullptr) ? std::move(after) : nullptr);
        m_aRally.push_back(source.GetRaceResults(champ, *rally, i, true) ? std::move(rally) : nullptr);
    }
    m_bTaken = true;
    return true;
}

bool ChampionshipStandingsSnapshot::HasContainer(const ZUN::CObjectId& container) const
{
    return IsChampionship(container);
}

int32_t ChampionshipStandingsSnapshot::GetCompletedRaceCount(const ZUN::CObjectId& container) const
{
    return IsChampionship(container) ? m_iCompleted : 0;
}

int32_t ChampionshipStandingsSnapshot::GetRaceCount(const ZUN::CObjectId& container) const
{
    return IsChampionship(container) ? m_iRaces : 0;
}

int32_t ChampionshipStandingsSnapshot::GetPendingRaceCount(const ZUN::CObjectId& container) const
{
    return GetCompletedRaceCount(container);
}

bool ChampionshipStandingsSnapshot::IsFinished(const ZUN::CObjectId& container) const
{
    return IsChampionship(container) && m_bFinished;
}

bool ChampionshipStandingsSnapshot::GetStandings(const ZUN::CObjectId& container, GameData::EventResult& out) const
{
    return IsChampionship(container) && m_pStandings && out.CopyFrom(*m_pStandings);
}

bool ChampionshipStandingsSnapshot::GetRaceResults(const ZUN::CObjectId& container, GameData::EventResult& out,
                                                   int32_t race, bool) const
{
    if (!IsChampionship(container) || race < 0 || size_t(race) >= m_aRally.size() || !m_aRally[size_t(race)])
        return false;
    return out.CopyFrom(*m_aRally[size_t(race)]);
}

bool ChampionshipStandingsSnapshot::ComputeStandingsAfter(const ZUN::CObjectId& container, GameData::EventResult& out,
                                                          int32_t race, const GameData::HistoryItems* races) const
{
    if (races || !IsChampionship(container) || race < 0 || size_t(race) >= m_aAfter.size() ||
        !m_aAfter[size_t(race)])
        return false;
    return out.CopyFrom(*m_aAfter[size_t(race)]);
}
