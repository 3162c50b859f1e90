#include "game/race/RaceOverprintWidgetBehaviour.h"

#include "libs/genericlib/MetadataObjectList.h"

void RaceOverprintWidgetBehaviour::SetTargetName(const char* name)
{
    TargetName = name ? name : "";
    m_Path.Reset();
    m_bCompiled = false;
    m_pTarget = nullptr;
    m_pTargetClass = nullptr;
}

void RaceOverprintWidgetBehaviour::Update(float)
{
    if (m_pTarget) return;
    if (!m_bCompiled) {
        m_bCompiled = true;
        // A name not yet published does not compile; it is tried again once published.
        if (!m_Path.ParseRegistered(TargetName.c_str())) m_bCompiled = false;
    }
    if (!m_bCompiled) return;
    MetadataObjectList found;
    if (m_Path.Evaluate(found) && found.GetCount() > 0) {
        m_pTarget = found.GetObject(0);
        m_pTargetClass = found.GetItemClass();
    }
}
