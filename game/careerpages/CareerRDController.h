// The research and development page of the career's garage: the current car's upgrade
// categories on the menu bar (the shared "DynamicMenuBarNewDataView"), the one focused
// shown in the edit-car view's development part with its state, cost and weeks, and the
// start of its next level's development in a free research slot of the garage.
#pragma once
#include <cstdint>

#include "fsm/ViewController.h"
#include "libs/genericlib/GrowableArray.h"

class ICareerOffice;

inline constexpr ZUN::TypeDescriptor kCareerRDControllerType{"CareerRDController", &ViewController::kType};

class CareerRDController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kCareerRDControllerType;
    // The view the page shares with the edit-car page.
    static constexpr const char* kPage = "CareerEditCar";
    // Seconds before the development part shows again after a reset.
    static constexpr float kPartDelay = 1.0f;

    using ViewController::ViewController;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // Rebuilds the upgrade list and the menu bar for the current car and shows entry 0.
    void OnActivate() override;
    // The development part comes back a second after its reset.
    void Update(float dt) override;
    // "VIEW_DISPLAYED", "BACK", "UPDATE_SELECTED_BUTTON", "MenuBarItemSelected" and
    // "TUTORIAL_PROCEED".
    void HandleAction(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId& sender) override;

    // The ids of the career upgrades the office offers for that car, in database order;
    // the list stays as it is for a car the database does not hold.
    static void CollectCarUpgrades(ZUN::CGrowableArray<ZUN::CObjectId>& out, const ZUN::CObjectId& careerCar,
                                   const ICareerOffice& office);

    const ZUN::CGrowableArray<ZUN::CObjectId>& GetUpgrades() const { return m_aUpgrades; }
    bool IsPartPending() const { return m_bPartPending; }
    bool IsWaitingForTutorial() const { return m_bWaitingForTutorial; }

private:
    void StartPartAnimation();
    void Select(int32_t entry);
    void FillPart(const ZUN::CObjectId& upgrade);
    void StartDevelopment(int32_t entry);
    void OnComponentSelected();

    ZUN::CGrowableArray<ZUN::CObjectId> m_aUpgrades;
    float m_fPartTimer = 0.0f;
    bool m_bPartPending = true;
    bool m_bWaitingForTutorial = false;
};
