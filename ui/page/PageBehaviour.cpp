/*
 * Registers the base class of page behaviours with the metadata system and supplies its default
 * class id.
 */
#include "ui/page/PageBehaviour.h"

ZUN_METADATA_DEFINE(UI::PageBehaviour, "PageBehaviour")
{
    c.NoInstancer();
    c.StructIdProperty("ClassID");
    c.Getter("ClassID", &UI::PageBehaviour::GetClassId);
}

namespace UI {

uint64_t PageBehaviour::GetClassId() const
{
    static const uint64_t id = ZUN::Hash64("Page");
    return id;
}

} // namespace UI
