// The character page's view: the form of one of the team's people, whose gender bar is the
// switch "GenderSwitch" over the genders' list. The view hears the switch and tells the page
// the chosen gender ("CHANGE_GENDER" with the switch's value).
#pragma once
#include <cstdint>

#include "game/careerpages/CareerPageTypes.h"
#include "libs/genericlib/IObject.h"
#include "libs/genericlib/Memory.h"
#include "libs/widget/View.h"

namespace Widgets {
class Switch;
} // namespace Widgets

class CareerCharacterCustomizationView : public Widgets::View, public IObject {
public:
    static constexpr const ZUN::TypeDescriptor& kType = CareerPages::kCharacterCustomizationViewType;

    CareerCharacterCustomizationView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent);
    ~CareerCharacterCustomizationView() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // Finds the gender switch and observes it.
    void OnShow() override;
    // The switch's value change (event 0) goes to the page as "CHANGE_GENDER".
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;

    static Widgets::View* Create(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent)
    {
        return MemNew<CareerCharacterCustomizationView>(movie, name, parent);
    }

private:
    Widgets::Switch* m_pGenderSwitch = nullptr;
};
