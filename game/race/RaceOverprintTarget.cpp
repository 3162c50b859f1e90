#include "game/race/RaceOverprintTarget.h"

#include "libs/gamelib/AbsRace.h"
#include "libs/genericlib/MetadataObjectList.h"

void RaceOverprintTarget::Restart(const ZUN::TString& name)
{
    if (name.empty()) return;
    m_szQuery = name;
    m_Path.Reset();
    m_bCompiled = false;
    Forget();
}

bool RaceOverprintTarget::IsStale() const
{
    return m_pTarget && m_uiRaceCount != CAbsRace::GetEndedRaceCount();
}

void RaceOverprintTarget::Forget()
{
    m_pTarget = nullptr;
    m_pTargetClass = nullptr;
}

void RaceOverprintTarget::Resolve()
{
    if (IsStale()) {
        // The car went with its race; the path may now reach another race's car.
        Forget();
        m_Path.Reset();
        m_bCompiled = false;
    }
    if (m_pTarget) return;
    if (!m_bCompiled) {
        // A name not yet published does not compile; it is tried again once published.
        m_bCompiled = m_Path.ParseRegistered(m_szQuery.c_str());
        if (!m_bCompiled) return;
    }
    MetadataObjectList found;
    if (m_Path.Evaluate(found) && found.GetCount() > 0) {
        m_pTarget = found.GetObject(0);
        m_pTargetClass = found.GetItemClass();
        m_uiRaceCount = CAbsRace::GetEndedRaceCount();
    }
}
