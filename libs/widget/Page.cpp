/*
 * Runs a page's behaviours through their life: attached when added, updated in order, detached at
 * the end.
 */
#include "libs/widget/Page.h"

#include "libs/widget/PageBehaviour.h"

ZUN_METADATA_DEFINE(UI::Page, "Page")
{
    c.NoInstancer();
}

namespace UI {

Page::Page()
{
    m_mWorld.SetIdentity();
}

Page::~Page()
{
    // All are detached first; the vector frees them after this body.
    for (auto& b : m_behaviours) b->Detach();
}

uint64_t Page::GetClassId() const
{
    static const uint64_t id = ZUN::Hash64("Page");
    return id;
}

void Page::Update(float elapsed)
{
    for (auto& b : m_behaviours) b->Update(elapsed);
}

void Page::AddBehaviour(std::unique_ptr<PageBehaviour> behaviour)
{
    if (!behaviour) return;
    behaviour->Attach(this);
    m_behaviours.push_back(std::move(behaviour));
}

} // namespace UI
