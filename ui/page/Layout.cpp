/*
 * Registers the abstract base of the layouts, which cannot be instantiated, and exposes each
 * object's class id as "ClassID".
 */
#include "ui/page/Layout.h"

ZUN_METADATA_DEFINE(UI::Layout, "Layout")
{
    c.NoInstancer();
    c.StructIdProperty("ClassID");
    c.Getter("ClassID", &UI::Layout::GetClassId);
}

namespace UI {

uint64_t Layout::ClassId()
{
    static const uint64_t id = ZUN::Hash64("Layout");
    return id;
}

} // namespace UI
