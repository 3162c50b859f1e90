/*
 * Reflects the behaviour base without an instancer; its GetClassId is pure virtual.
 */
#include "libs/widget/WidgetBehaviour.h"

ZUN_METADATA_DEFINE(UI::WidgetBehaviour, "WidgetBehaviour")
{
    c.NoInstancer();
}
