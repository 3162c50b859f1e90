// The random pickers of the menus, one per random-object type: the loading pages draw their
// page, the start page its category and driver, the menus enumerate a type's items.
#pragma once
#include <map>
#include <memory>

#include "game/flow/modules/IRandomObjectModule.h"
#include "game/flow/modules/RandomObjectPicker.h"
#include "game/flow/modules/RandomObjectDataProvider.h"

class RandomObjectModule : public IRandomObjectModule {
public:
    static constexpr ZUN::TypeDescriptor kOwn{"RandomObjectModule", &IRandomObjectModule::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }

    ZUN::CObjectId GetRandomItem(const ZUN::CObjectId& group) override;
    size_t GetItemCount(const ZUN::CObjectId& group) const override;
    ZUN::CObjectId GetItem(const ZUN::CObjectId& group, size_t index) const override;
    void CreateRandomObject(const ZUN::CObjectId& group, int32_t mode, bool keepHistory) override;
    void DestroyRandomObject(const ZUN::CObjectId& group) override;
    void ResetRandomObject(const ZUN::CObjectId& group) override;

    bool IsRegistered(const ZUN::CObjectId& group) const;
    // The group's picker, or null.
    RandomObjectPicker* FindPicker(const ZUN::CObjectId& group) const;
    size_t GetGroupCount() const { return m_pickers.size(); }

private:
    // Both tables hold a registered group; the picker reads the provider.
    std::map<ZUN::CObjectId, std::unique_ptr<RandomObjectPicker>> m_pickers;
    std::map<ZUN::CObjectId, std::unique_ptr<RandomObjectDataProvider>> m_providers;
};
