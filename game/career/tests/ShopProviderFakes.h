// Shop providers for tests: ownership, money and availability answered from sets of
// (kind, item), with the kinds each was asked under recorded.
#pragma once
#include <cstdint>
#include <set>
#include <utility>

#include "game/career/ICareerBuyableItemsModule.h"
#include "game/career/ICareerUnlockableItemsModule.h"

namespace careertest {

using ZUN::CObjectId;

// Answers from sets of (kind, item); records the kinds it was asked under.
class ShopOwnership : public ICareerBuyableItemsModule {
public:
    // The second argument links this descriptor to the buyable items interface that the class
    // implements.
    static constexpr ZUN::TypeDescriptor kOwn{"ShopFillersOwnership", &ICareerBuyableItemsModule::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }
    // What the money covers becomes owned, once.
    bool Buy(int32_t kind, const CObjectId& item) override
    {
        // Refused when the money does not cover the pair or it is already owned. A purchase leaves
        // affordable as it is, so buying the same item twice fails on the second call through the
        // owned set.
        if (!affordable.count({kind, item.Get64()}) || owned.count({kind, item.Get64()})) return false;
        owned.insert({kind, item.Get64()});
        return true;
    }
    bool CanAfford(int32_t kind, const CObjectId& item) const override
    {
        // Looks at the money alone: an item already owned still counts as affordable.
        return affordable.count({kind, item.Get64()}) > 0;
    }
    bool IsBought(int32_t kind, const CObjectId& item) const override
    {
        // Recorded before the lookup, so a kind shows up even when the answer is no. Buy and
        // CanAfford record nothing.
        kinds.insert(kind);
        return owned.count({kind, item.Get64()}) > 0;
    }
    // Nothing is free here: ownership changes through Buy or by a test writing to owned.
    bool TakeIfFree(int32_t, const CObjectId&) override { return false; }
    // Keyed by kind and the item's 64-bit id, so one id under two kinds makes two separate
    // entries.
    std::set<std::pair<int32_t, uint64_t>> owned;
    std::set<std::pair<int32_t, uint64_t>> affordable;
    // Mutable because the const IsBought writes to it. Being a set, it tells which kinds were
    // asked but not how often or in what order.
    mutable std::set<int32_t> kinds;
};

// Unlocked and new come from two independent sets, so a test can make an item new while it is
// still locked. The rest of the interface is inert: grants and clears change nothing, other
// queries answer false or null.
class ShopAvailability : public ICareerUnlockableItemsModule {
public:
    static constexpr ZUN::TypeDescriptor kOwn{"ShopFillersAvailability", &ICareerUnlockableItemsModule::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }
    void GrantReward(const DB::CareerReward&, const CObjectId&, const CObjectId&) override {}
    void GrantSourcedReward(const DB::CareerReward&, const CObjectId&, int32_t, const CObjectId&,
                            const CObjectId&) override
    {
    }
    void AddManufacturerRespect(const SortedIdMap<int32_t>&) override {}
    bool IsItemUnlocked(int32_t kind, const CObjectId& item) const override
    {
        kinds.insert(kind);
        return unlocked.count({kind, item.Get64()}) > 0;
    }
    bool IsTeamUnlocked(const CObjectId&) const override { return false; }
    bool IsEventUnlocked(const CObjectId&) const override { return false; }
    bool IsSponsorAvailable(const CObjectId&) const override { return false; }
    // Leaves kinds untouched, unlike IsItemUnlocked.
    bool IsNew(int32_t kind, const CObjectId& item) const override { return fresh.count({kind, item.Get64()}) > 0; }
    bool IsQelTeamNew(const CObjectId&) const override { return false; }
    // An item the test put in fresh stays new after this call.
    void ClearNew(int32_t, const CObjectId&) override {}
    bool ClearAllNew(int32_t) override { return false; }
    void ClearAllNewFlags() override {}
    void RecomputeNewFlags() override {}
    bool GetNewFlag(int32_t) const override { return false; }
    void ClearNewFlag(int32_t) override {}
    bool ClearQelTeamNew(const CObjectId&) override { return false; }
    const GameData::CareerUnlockInfo* GetPendingPrizes() const override { return nullptr; }
    void ClearPendingPrizes() override {}
    void ClearMoneyPrizes() override {}
    bool HasNewItems() const override { return false; }
    bool HasNewGarageItems() const override { return false; }
    std::set<std::pair<int32_t, uint64_t>> unlocked;
    std::set<std::pair<int32_t, uint64_t>> fresh;
    mutable std::set<int32_t> kinds;
};

} // namespace careertest
