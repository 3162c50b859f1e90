// The car page: the cars the player may drive on the menu bar, the focused one's
// information and development beside it on the edit-car page, its sheet of figures in the
// nav bar (the one the party's driver page shows). Before a race ("PreRace") it
// offers the owned cars the coming event allows (those of its category when it names
// none), otherwise the owned cars of the category handed in ("SelectedCategory", when the
// database holds it, else that of the car the career drives or of its team's car); the
// press makes the focused car the career's (before a race also the car the coming event is
// entered with and driven in) and goes back. Each change of the bar's focus
// rewinds the detail's clips and replays them a second later.
#pragma once
#include <cstdint>
#include <vector>

#include "fsm/ViewController.h"
#include "game/menu/controllers/VehicleInfoSheet.h"
#include "libs/genericlib/ObjectId.h"

class ICareerBuyableItemsModule;
namespace DB {
class AllowedVehicles;
}

inline constexpr ZUN::TypeDescriptor kCareerDriverSelectionControllerType{"CareerDriverSelectionController",
                                                                          &ViewController::kType};

class CareerDriverSelectionController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kCareerDriverSelectionControllerType;
    // The clips' replay after a focus change, in seconds.
    static constexpr float kReplayDelay = 1.0f;

    using ViewController::ViewController;
    ~CareerDriverSelectionController() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    void ReadInputPackage(DataPackage& package) override;
    // The list on the menu bar, focused on its first car, whose detail it shows.
    void OnActivate() override;
    // The clips' replay once its delay has gone by.
    void Update(float dt) override;
    // "VIEW_DISPLAYED" and "UPDATE_SELECTED_BUTTON" (n) focus car n (the latter also
    // rewinds the clips); "MenuBarItemSelected" chooses the focused car ("CAR_SELECTED");
    // "BACK" goes back.
    void HandleAction(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId& sender) override;
    // "MENU_BAR_FOCUS_CHANGED" rewinds the clips.
    void OnLayerMessage(const LayerMessage& message) override;
    // "SelectedCategory", as it came.
    void DeclareOutputPackage(DataPackageBuilder& builder) override;
    void FillOutputPackage(DataPackage& package) override;

    // The career cars a page would offer: for an event, the owned ones among those it allows
    // (in its order), or the owned ones of its category when it allows none by name; for a
    // category, its owned cars in database order.
    static std::vector<ZUN::CObjectId> EventCars(const ZUN::CObjectId& event, const ICareerBuyableItemsModule& shop);
    static std::vector<ZUN::CObjectId> CategoryCars(const ZUN::CObjectId& category,
                                                    const ICareerBuyableItemsModule& shop);
    // An event's cars from its list of allowed cars and its category.
    static std::vector<ZUN::CObjectId> AllowedCars(const DB::AllowedVehicles& allowed, const ZUN::CObjectId& category,
                                                   const ICareerBuyableItemsModule& shop);

    const std::vector<ZUN::CObjectId>& GetCars() const { return m_aCars; }
    int32_t GetFocused() const { return m_iFocused; }
    bool IsReplayPending() const { return m_bReplayPending; }
    // The open car page; null when none stands.
    static const CareerDriverSelectionController* GetOpen();

private:
    void Focus(int32_t index);
    void RestartAnimation();

    ZUN::CObjectId m_oCategory;
    std::vector<ZUN::CObjectId> m_aCars;
    VehicleInfoSheet m_sheet;
    int32_t m_iFocused = 0;
    float m_fReplayTimer = 0.0f;
    bool m_bReplayPending = false;
};
