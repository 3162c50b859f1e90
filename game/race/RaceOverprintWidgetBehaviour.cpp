/*
 * Binds a widget to a named race object: a new name or a new widget restarts the search, and each
 * update gives the lookup another try.
 */
#include "game/race/RaceOverprintWidgetBehaviour.h"

ZUN_METADATA_DEFINE(RaceOverprintWidgetBehaviour, "RaceOverprintWidgetBehaviour")
{
    c.Parent<UI::WidgetBehaviour>().StructId(RaceOverprintWidgetBehaviour::ClassId());
    c.Member("TargetName", &RaceOverprintWidgetBehaviour::TargetName);
}

uint64_t RaceOverprintWidgetBehaviour::ClassId()
{
    static const uint64_t id = ZUN::Hash64("RaceOverprintWidgetBehaviour");
    return id;
}

void RaceOverprintWidgetBehaviour::SetTargetName(const char* name)
{
    // A null name is stored as an empty one, and the search restarts in that case too.
    TargetName = name ? name : "";
    m_oTarget.Restart(TargetName);
}

void RaceOverprintWidgetBehaviour::SetWidget(UI::Widget* widget)
{
    UI::WidgetBehaviour::SetWidget(widget);
    m_oTarget.Restart(TargetName);
}

void RaceOverprintWidgetBehaviour::Update(float)
{
    m_oTarget.Resolve();
}
