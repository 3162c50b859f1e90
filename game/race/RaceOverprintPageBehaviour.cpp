/*
 * Connects a page to its target: SetPage hands the path over, and each Update tries to resolve it.
 */
#include "game/race/RaceOverprintPageBehaviour.h"

ZUN_METADATA_DEFINE(RaceOverprintPageBehaviour, "RaceOverprintPageBehaviour")
{
    c.Parent<UI::PageBehaviour>().StructId(RaceOverprintPageBehaviour::ClassId());
    c.Member("TargetName", &RaceOverprintPageBehaviour::TargetName);
}

uint64_t RaceOverprintPageBehaviour::ClassId()
{
    static const uint64_t id = ZUN::Hash64("RaceOverprintPageBehaviour");
    return id;
}

void RaceOverprintPageBehaviour::SetPage(UI::Page* page)
{
    UI::PageBehaviour::SetPage(page);
    // TargetName is read only here, so a later change to it takes effect at the next SetPage.
    m_oTarget.Restart(TargetName);
}

void RaceOverprintPageBehaviour::Update(float)
{
    m_oTarget.Resolve();
}
