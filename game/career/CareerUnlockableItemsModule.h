// Unlocks over the career record: whether an item is unlocked is worked out from its
// requirements each time it is asked (tokens, reputation, the office's PR); an unlock
// marks the item "New" in its table, sets the module's new marks, takes a free colour,
// livery or car at once and lists it among the pending prizes ("UnlockInfo").
#pragma once
#include "game/career/ICareerUnlockableItemsModule.h"
#include "libs/genericlib/GrowableArray.h"

namespace GameData {
class CareerConfig;
class PropertyTableDBExtension;
} // namespace GameData

class CareerUnlockableItemsModule : public ICareerUnlockableItemsModule {
public:
    static constexpr const ZUN::TypeDescriptor& kClassType = CareerTypes::kCareerUnlockableItemsModule;
    // The event the achievements are told after every grant.
    static constexpr const char* kUnlockCheckEvent = "CAREER_UNLOCKABLE_CHECK";

    void SetCareer(GameData::CareerConfig* career) { m_pCareer = career; }

    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kClassType; }
    void GrantReward(const DB::CareerReward& reward, const ZUN::CObjectId& mainSponsor,
                     const ZUN::CObjectId& sideSponsor) override;
    void GrantSourcedReward(const DB::CareerReward& reward, const ZUN::CObjectId& source, int32_t sourceValue,
                            const ZUN::CObjectId& mainSponsor, const ZUN::CObjectId& sideSponsor) override;
    void AddManufacturerRespect(const SortedIdMap<int32_t>& gains) override;
    bool IsItemUnlocked(int32_t kind, const ZUN::CObjectId& item) const override;
    bool IsTeamUnlocked(const ZUN::CObjectId& team) const override;
    bool IsEventUnlocked(const ZUN::CObjectId& event) const override;
    bool IsSponsorAvailable(const ZUN::CObjectId& sponsor) const override;
    bool IsNew(int32_t kind, const ZUN::CObjectId& item) const override;
    bool IsQelTeamNew(const ZUN::CObjectId& team) const override;
    void ClearNew(int32_t kind, const ZUN::CObjectId& item) override;
    bool ClearAllNew(int32_t kind) override;
    void ClearAllNewFlags() override;
    void RecomputeNewFlags() override;
    bool GetNewFlag(int32_t flag) const override;
    void ClearNewFlag(int32_t flag) override;
    bool ClearQelTeamNew(const ZUN::CObjectId& team) override;
    const GameData::CareerUnlockInfo* GetPendingPrizes() const override;
    void ClearPendingPrizes() override;
    void ClearMoneyPrizes() override;
    bool HasNewItems() const override { return m_newFlags[kNewSponsorsOrTeams]; }
    bool HasNewGarageItems() const override { return m_newFlags[kNewMechanicsMark]; }

    // Unlocks each listed item whose requirements are now met.
    void UnlockItems(int32_t kind, const ZUN::CGrowableArray<ZUN::CObjectId>& items, const ZUN::CObjectId& source,
                     int32_t sourceValue);
    // The kind's mark with its summaries.
    void MarkNew(int32_t kind);

private:
    void Grant(const DB::CareerReward& reward, const ZUN::CObjectId& mainSponsor, const ZUN::CObjectId& sideSponsor,
               const ZUN::CObjectId& source, int32_t sourceValue);
    void AddSponsorXp(const ZUN::CObjectId& sponsor, uint32_t gain, float factor);
    void Unlock(int32_t kind, const ZUN::CObjectId& item, const ZUN::CObjectId& source, int32_t sourceValue);
    // The kind's table and the item's index in it; null for an unknown kind, and for an
    // item outside the table (unknown, or past what the loaded career holds).
    GameData::PropertyTableDBExtension* TableOf(int32_t kind) const;
    int32_t IndexOf(int32_t kind, const ZUN::CObjectId& item) const;
    bool AnyNew(int32_t kind) const;
    bool AnyNewTeam() const;
    bool TokensUnlocked(const ZUN::CGrowableArray<ZUN::CObjectId>& tokens) const;
    int32_t OfficePr() const;
    void SummariseShop() { m_newFlags[kNewShop] = m_newFlags[kCar] || m_newFlags[kLivery] || m_newFlags[kColor]; }
    void SummariseSponsors() { m_newFlags[kNewSponsorsOrTeams] = m_newFlags[kSponsor] || m_newFlags[kNewQelTeams]; }

    GameData::CareerConfig* m_pCareer = nullptr;
    bool m_newFlags[kNewFlagCount] = {};
};
