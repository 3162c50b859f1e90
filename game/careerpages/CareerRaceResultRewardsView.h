// The race-result rewards page's view: the rows "MOV_row00" to "MOV_row03" of "MOV_reward"
// (group 0) and "MOV_reward_reflex" (group 1) revealed and counted by the page's count-up,
// the totals "MOV_tot_rep" and "MOV_tot_credits" of both played at each row's end, the
// step sums in "TXT_total_credits" and "TXT_total_rep" and the player's credits in
// "TXT_total_cred_player" written as numbers; the reputation counted is sent to the
// controller ("ADD_REPUTATION"). The counting plays the bar sound "UI_Bar1" of the menu
// library "Sfx\\ExtraMenuSfx\\ExtraMenuSfx.xml", loaded with the view (none without sound
// or without the library).
#pragma once
#include "game/careerpages/CareerPageTypes.h"
#include "game/careerpages/CareerRewardsCountUp.h"
#include "libs/widget/View.h"

class CXR_Sound;
class CXR_SoundLib;
namespace Widgets {
class Widget;
}

class CareerRaceResultRewardsView : public Widgets::View, private CareerRewardsCountUp::Host {
public:
    static constexpr const ZUN::TypeDescriptor& kType = CareerPages::kRaceResultRewardsViewType;
    static constexpr const char* kSoundLibrary = "Sfx\\ExtraMenuSfx\\ExtraMenuSfx.xml";
    static constexpr const char* kBarSound = "UI_Bar1";
    CareerRaceResultRewardsView(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent);
    // The bar sound stopped, the library released.
    ~CareerRaceResultRewardsView() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    static Widgets::View* Create(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent);

    void OnShow() override;
    // "FRM_table_end" starts the reveal, "FRM_end_row" ends a row (exact names).
    int32_t OnFrameLabel(const char* label) override;
    void Update(float dt) override;
    void OnModelAttached(Widgets::DataView::IModel* model) override;
    bool OnModelChanged(Widgets::DataView::IModel* model) override;

    const CareerRewardsCountUp& GetCountUp() const { return m_count; }
    // Whether the bar sound is there, and how many times it started.
    bool HasBarSound() const { return m_pBarSound != nullptr; }
    int32_t GetBarSoundStarts() const { return m_iBarSoundStarts; }

private:
    bool PlayRow(int32_t step, int32_t group) override;
    void PlayTotals() override;
    void ShowStepSums(int32_t credits, int32_t reputation) override;
    void ShowPlayerCredits(int32_t credits) override;
    void AddReputation(int32_t amount) override;
    void StartBarSound() override;
    void StopBarSound() override;
    void ReadValues(Widgets::DataView::IModel* model, bool always);
    void SetNumber(const char* label, int32_t value) const;

    CareerRewardsCountUp m_count;
    Widgets::DataView::IModel* m_pData = nullptr;
    CXR_SoundLib* m_pSoundLib = nullptr;
    CXR_Sound* m_pBarSound = nullptr;
    int32_t m_iBarSoundStarts = 0;
};
