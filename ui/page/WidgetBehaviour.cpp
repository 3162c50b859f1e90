/*
 * Registers the abstract behaviour base, with its class id as the only property.
 */
#include "ui/page/WidgetBehaviour.h"

ZUN_METADATA_DEFINE(UI::WidgetBehaviour, "WidgetBehaviour")
{
    c.NoInstancer();
    c.StructIdProperty("ClassID");
    c.Getter("ClassID", &UI::WidgetBehaviour::GetClassId);
}
