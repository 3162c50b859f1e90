// The edit-car page of the career's garage: the upgrade categories of the current career
// car, each fully developed, ready, out of reach or under development, with the car's
// information sheet, over "CareerEditCarDataView"; its menu bar a database button list;
// the lists revealed a second after the page opened; while the page is open, six debug
// cheats raise the car's upgrades or reset them.
#pragma once
#include <array>
#include <cstdint>

#include "fsm/ViewController.h"

namespace DataView {
class CareerEditCarDataView;
class CareerEditCarInfo;
} // namespace DataView
class ICareerCars;
class ICareerOffice;

inline constexpr ZUN::TypeDescriptor kCareerEditCarControllerType{"CareerEditCarController", &ViewController::kType};

class CareerEditCarController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kCareerEditCarControllerType;
    // The page's movie, whose lists the reveal plays on.
    static constexpr const char* kPage = "CareerEditCar";
    // Seconds of frame time before the lists are revealed.
    static constexpr float kRevealDelay = 1.0f;
    // The debug cheats the page owns, by number.
    static constexpr std::array<int32_t, 6> kCheatNumbers{18, 19, 20, 21, 22, 23};

    // Registers the cheats.
    CareerEditCarController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                            IFSMTransitionHandler* target, CMacroController* owner);
    // The cheats go with the page.
    ~CareerEditCarController() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // Fills the data view for the current car, takes its category, turns the show room to
    // the garage's car and fills the menu bar; nothing without the cars module.
    void OnActivate() override;
    // The reveal, once, when a second of frame time has gone by.
    void Update(float dt) override;
    // "VIEW_DISPLAYED" and "UPDATE_SELECTED_BUTTON" show the focused button in the bottom bar.
    void HandleAction(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId& sender) override;
    // "SelectedCategory": the current car's category, for the shop and the show room.
    void DeclareOutputPackage(DataPackageBuilder& builder) override;
    void FillOutputPackage(DataPackage& package) override;

    // The cheat of that number, as the cheat manager runs it.
    void RunCheat(int32_t number);

    // The car's information sheet: its bars (acceleration, handling and top speed halved,
    // overall as it is, each truncated), name, category image and maker's picture; nothing
    // changes when the career car, its vehicle, its category or its maker is missing.
    static void FillEditCarInfo(DataView::CareerEditCarInfo& info, const ZUN::CObjectId& careerCar);
    // The upgrade rows of that car, the title, the sheet; nothing for a car the database
    // does not hold.
    static void FillDevelopList(DataView::CareerEditCarDataView& view, const ZUN::CObjectId& careerCar,
                                const ICareerCars& cars, const ICareerOffice* office);

    const ZUN::CObjectId& GetSelectedCategory() const { return m_oSelectedCategory; }
    bool IsRevealPending() const { return m_bRevealPending; }

private:
    void ShowFocusedButtonInNavBar() const;

    ZUN::CObjectId m_oSelectedCategory;
    float m_fRevealTimer = 0.0f;
    bool m_bRevealPending = true;
};
