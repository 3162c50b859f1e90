/*
 * Decides which label the prize table plays and when an arrow may be pressed, leaving the playing
 * itself to its Host. OnLast and OnQuick set what OnTypeOfAnim chooses by, so they must be called
 * first when values change together.
 */
#include "game/careerpages/CareerPrizesTable.h"

#include <cstring>

#include "libs/plixplayer/NameCompare.h"

void CareerPrizesTable::PlayTableLabel(const char* label)
{
    if (!label) return;
    if (m_host.PlayOnTable(label)) return;
    // The last prize's start is what the table must play in the end; nothing replaces it.
    if (m_bLastStartPending) return;
    m_bLastStartPending = PlixName::EqualNoCase(label, "FRM_last_start");
    m_pending = label;
}

void CareerPrizesTable::OnQuick(bool quick)
{
    if (!m_bLast) PlayTableLabel("FRM_slow_skip");
    m_bSlow = !quick;
}

void CareerPrizesTable::OnTypeOfAnim()
{
    if (m_bLastEnded) return;
    PlayTableLabel(m_bLast ? "FRM_last_start" : m_bSlow ? "FRM_slow_start" : "FRM_ffw_start");
}

void CareerPrizesTable::OnFrameLabel(const char* label)
{
    if (!label) return;
    if (std::strcmp(label, "FRM_last_end") == 0) m_bLastEnded = true;
    else if (std::strcmp(label, "FRM_start") == 0) m_bInputLocked = false;
}

void CareerPrizesTable::OnObjectNotified(const char* name)
{
    if (!name || m_pending.empty() || !PlixName::EqualNoCase(name, "MOV_table")) return;
    // The label is dropped only once it has played; a refusal keeps it, and its priority, for the
    // next notification.
    if (!m_host.PlayOnTable(m_pending.c_str())) return;
    m_pending.clear();
    m_bLastStartPending = false;
}

bool CareerPrizesTable::OnInputRelease(int32_t code)
{
    if (m_bInputLocked) return false;
    const bool left = code == 2 || code == 8;
    if (!left && code != 3 && code != 9) return false;
    // Only a press the host accepts locks the arrows, so a blocked arrow does not leave input
    // waiting for "FRM_start".
    if (!m_host.PressArrow(left)) return false;
    m_host.SendArrow(left);
    m_bInputLocked = true;
    return true;
}
