#include "libs/gamelib/Overprint3DContainer.h"

#include "libs/genericlib/ObjectId.h"

Overprint3DContainer::~Overprint3DContainer()
{
    m_poOwner.reset();
    for (int i = kRenderEntryCount - 1; i >= 0; --i) m_aEntries[size_t(i)] = RenderEntry();
    for (int i = kPageManagerCount - 1; i >= 0; --i) m_aManagers[size_t(i)].Clear();
}

bool Overprint3DContainer::IsEntryInUse(int index) const
{
    for (const UI::PageManger& m : m_aManagers)
        if (m.GetCurrentPageIndex() == index) return true;
    return false;
}

void Overprint3DContainer::Update(float dt)
{
    if (m_poOwner) m_poOwner->Update(dt);
    // The entries opened are the ones closed, even when a page moves a manager on meanwhile.
    bool inUse[kRenderEntryCount] = {};
    for (int i = 0; i < kRenderEntryCount; ++i) inUse[i] = m_bActive && IsEntryInUse(i);
    for (int i = 0; i < kRenderEntryCount; ++i)
        if (inUse[i]) m_aEntries[size_t(i)].Begin();
    for (UI::PageManger& m : m_aManagers) m.Render(dt);
    for (int i = 0; i < kRenderEntryCount; ++i)
        if (inUse[i]) m_aEntries[size_t(i)].End();
}

void Overprint3DContainer::PublishObject(const char* name, void* object)
{
    const uint64_t id = ZUN::Hash64(name);
    for (UI::PageManger& m : m_aManagers) m.SetValue(id, UI::PageManger::kValueObject, object);
}
