#include "game/race/RaceOverprintPageBehaviour.h"

ZUN_METADATA_DEFINE(RaceOverprintPageBehaviour, "RaceOverprintPageBehaviour")
{
    c.Parent<UI::PageBehaviour>();
    c.Member("TargetName", &RaceOverprintPageBehaviour::TargetName);
}

uint64_t RaceOverprintPageBehaviour::ClassId()
{
    static const uint64_t id = ZUN::Hash64("RaceOverprintPageBehaviour");
    return id;
}

void RaceOverprintPageBehaviour::Attach(UI::Page* page)
{
    UI::PageBehaviour::Attach(page);
    m_oTarget.Restart(TargetName);
}

void RaceOverprintPageBehaviour::Update(float)
{
    m_oTarget.Resolve();
}
