// The statistics page's view: ten rows under "MOV_table" ("MOV_row00" ... "MOV_row09", each
// a "TXT_category" label and a "TXT_value" label) show the page the page switch chooses
// ("StatsOne", "StatsTwo", "StatsThree" for 1 to 3) of the controller's "Stats"; the category
// switch sends "CATEGORY" with its value, the page switch "REFRESH". Until the statistics
// are in, every row reads "LOADING". The backgrounds "MOV_bkg_8_row" (fewer than ten rows)
// and "MOV_bkg_9_row" (ten rows) follow the row count.
#pragma once
#include <array>
#include <cstdint>

#include "game/menu/views/FrontEndViewDescriptors.h"
#include "game/menu/views/RegistryPathReader.h"
#include "libs/genericlib/IObject.h"
#include "libs/widget/View.h"

namespace Widgets {
class Label;
class Switch;
} // namespace Widgets

class GameStatsView : public Widgets::View, public IObject {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kGameStatsViewType;
    static constexpr int32_t kRows = 10;

    GameStatsView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent);
    // Stops observing the switches.
    ~GameStatsView() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // Finds the rows and the switches and observes the switches.
    void OnShow() override;
    // "FRM_NAV_EN" (after the base): "CATEGORY" with an empty value.
    int32_t OnFrameLabel(const char* label) override;
    // A switch's value changed (event 0): the category's "CATEGORY", the page's "REFRESH".
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;
    // The chosen page's rows.
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;

    Widgets::Label* GetCategoryLabel(int32_t row) const { return m_aCategories[size_t(row)]; }
    Widgets::Label* GetValueLabel(int32_t row) const { return m_aValues[size_t(row)]; }
    Widgets::Widget* GetRow(int32_t row) const { return m_aRows[size_t(row)]; }
    Widgets::Switch* GetCategorySwitch() const { return m_pCategorySwitch; }
    Widgets::Switch* GetPageSwitch() const { return m_pPageSwitch; }

private:
    void StopObserving();

    std::array<Widgets::Widget*, kRows> m_aRows{};
    std::array<Widgets::Label*, kRows> m_aCategories{};
    std::array<Widgets::Label*, kRows> m_aValues{};
    Widgets::Switch* m_pCategorySwitch = nullptr;
    Widgets::Switch* m_pPageSwitch = nullptr;
    FrontEnd::RegistryPathReader m_reader;
};
