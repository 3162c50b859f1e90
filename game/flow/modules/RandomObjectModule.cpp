/*
 * Keeps a weight table and a picker under the same id for each created group and forwards the
 * menus' requests to them. A group has to be created before it answers: until then draws and items
 * give the empty id, counts give 0 and a reset does nothing.
 */
#include "game/flow/modules/RandomObjectModule.h"

ZUN::CObjectId RandomObjectModule::GetRandomItem(const ZUN::CObjectId& group)
{
    RandomObjectPicker* picker = FindPicker(group);
    return picker ? picker->Draw() : ZUN::CObjectId();
}

size_t RandomObjectModule::GetItemCount(const ZUN::CObjectId& group) const
{
    const auto found = m_providers.find(group);
    return found != m_providers.end() && IsRegistered(group) ? found->second->GetCount() : 0;
}

ZUN::CObjectId RandomObjectModule::GetItem(const ZUN::CObjectId& group, size_t index) const
{
    const auto found = m_providers.find(group);
    return found != m_providers.end() && IsRegistered(group) ? found->second->GetEntry(index).id : ZUN::CObjectId();
}

void RandomObjectModule::CreateRandomObject(const ZUN::CObjectId& group, int32_t mode, bool keepHistory)
{
    // A group that exists keeps its picker, mode and history; to change them it is destroyed
    // first.
    if (IsRegistered(group)) return;
    auto provider = std::make_unique<RandomObjectDataProvider>(group);
    // A non-zero mode answers the type's default item first after every reset.
    auto picker = std::make_unique<RandomObjectPicker>();
    picker->Init(mode != 0, keepHistory);
    // Init clears the picker's provider, so the provider is set after it. The raw pointer stays
    // good when the unique_ptr moves into the map, as the object itself does not move.
    picker->SetProvider(provider.get());
    m_providers[group] = std::move(provider);
    m_pickers[group] = std::move(picker);
}

void RandomObjectModule::DestroyRandomObject(const ZUN::CObjectId& group)
{
    // The picker first: it reads the provider.
    m_pickers.erase(group);
    m_providers.erase(group);
}

void RandomObjectModule::ResetRandomObject(const ZUN::CObjectId& group)
{
    if (RandomObjectPicker* picker = FindPicker(group)) picker->Reset();
}

bool RandomObjectModule::IsRegistered(const ZUN::CObjectId& group) const
{
    return m_pickers.count(group) != 0 && m_providers.count(group) != 0;
}

RandomObjectPicker* RandomObjectModule::FindPicker(const ZUN::CObjectId& group) const
{
    if (!IsRegistered(group)) return nullptr;
    return m_pickers.find(group)->second.get();
}
