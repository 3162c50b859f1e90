// The service park's repair page: the nine component groups' buttons in "MOV_components"
// (each with its condition bar), the damages of the chosen group in the nine rows
// "BTN_damage00" to "BTN_damage08" of "MOV_damages" (each with its mark "IMG_select" when
// repaired and its time "MOV_time"), the time allowed "MOV_time_limit" and the penalty
// "MOV_time_penalty" (hidden at 0) with its warning "MOV_danger". It reads
// "Controller/Damages", "Controller/PlayerIndex" and "Controller/DriverName".
//
// Three modes: the overview (0), choosing a group (1, after "MANUAL_REPAIR") and choosing a
// damage of the group (2, a group with damages pressed); "BACK" goes one mode back, a damage
// row pressed sends "DO_MANUAL_REPAIR" with the damage's id, "AUTO_REPAIR" goes to the
// controller. The group buttons and the damage rows are made focusable or unfocusable by
// mode: set to the state the mode asks, never flipped, so that a set already in that state
// stays so (flipping it would take the focus from the rows the player is on).
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "game/menu/views/FrontEndViewDescriptors.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/widget/View.h"

namespace DataView {
struct CarDamages;
}
namespace Widgets {
class Button;
}

class RepairCarView : public Widgets::View {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kRepairCarViewType;
    static constexpr size_t kGroups = 9;
    static constexpr size_t kDamageRows = 9;
    enum Mode : int32_t { kOverview = 0, kGroups_ = 1, kDamages = 2 };

    // The group buttons by area key.
    struct Group {
        const char* button;
        const char* area;
    };
    static constexpr std::array<Group, kGroups> kGroupTable{{{"BTN_brakes", "Brakes"},
                                                             {"BTN_chassis", "Body"},
                                                             {"BTN_cooling", "Cooling"},
                                                             {"BTN_electronics", "Electronics"},
                                                             {"BTN_engine", "Engine"},
                                                             {"BTN_gearbox", "Gearbox"},
                                                             {"BTN_steering", "Steering"},
                                                             {"BTN_suspension", "Suspension"},
                                                             {"BTN_wheels", "Wheels"}}};

    RepairCarView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // Finds the parts; the damage rows hidden; neither the rows nor the groups focusable.
    void OnShow() override;
    // The times and the warning, the chosen group's damages, the groups' condition bars.
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;
    int32_t OnTransition(CXR_ZTransitionSlot& slot) override;
    // In mode 1 the focused group is chosen, in mode 2 the focused damage; "REFRESH" follows.
    void OnFocusChanged(const CXR_ZPlacedObjRef& focus) override;

    int32_t GetMode() const { return m_eMode; }
    // The chosen group's area key, null for none.
    const char* GetSelectedArea() const { return m_iSelectedGroup >= 0 ? kGroupTable[size_t(m_iSelectedGroup)].area : nullptr; }
    bool SelectedGroupHasDamages() const { return m_bGroupHasDamages; }
    size_t GetShownDamages() const { return m_uiShownDamages; }
    bool AreGroupsFocusable() const { return m_bGroupsFocusable; }
    bool AreDamagesFocusable() const { return m_bDamagesFocusable; }
    // The group of a button's name; -1 for another name.
    static int32_t GroupOfButton(const char* name);

private:
    void SetGroupsFocusable(bool focusable);
    void SetDamagesFocusable(bool focusable);
    void ShowDamageList(const DataView::CarDamages& damages);
    void Play(const char* widget, const char* label);
    void SetVisible(const char* widget, bool visible);

    std::array<Widgets::Button*, kGroups> m_apGroups{};
    std::array<Widgets::Button*, kDamageRows> m_apDamages{};
    std::array<ZUN::CObjectId, kDamageRows> m_aDamageKeys{};
    Mode m_eMode = kOverview;
    int32_t m_iSelectedGroup = -1;
    int32_t m_iLastGroup = -1;
    int32_t m_iSelectedDamage = -1;
    size_t m_uiShownDamages = 0;
    bool m_bGroupHasDamages = false;
    bool m_bGroupsFocusable = false;
    bool m_bDamagesFocusable = false;
};
