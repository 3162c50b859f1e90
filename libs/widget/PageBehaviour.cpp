/*
 * Declares the behaviour base's metadata, without an instancer, and its class id.
 */
#include "libs/widget/PageBehaviour.h"

ZUN_METADATA_DEFINE(UI::PageBehaviour, "PageBehaviour")
{
    c.NoInstancer();
}

namespace UI {

uint64_t PageBehaviour::GetClassId() const
{
    static const uint64_t id = ZUN::Hash64("Page");
    return id;
}

} // namespace UI
