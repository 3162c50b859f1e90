// The page on which the players of the coming event pick their drivers, each with the car
// the current roster gives him: the roster as a carousel of driver cards (the menu scene
// shows the five cars around the focused one), the focused car's sheet of figures in
// the nav bar. One to four players choose in turn; "UNDO" takes the last choice back, and
// with nothing chosen leaves the page ("BACK"). Once every player has chosen the page fires
// "DRIVER_SELECTED". Published as "Controller" and its cards as
// "Controller.DriverChoiceList".
#pragma once
#include <cstdint>

#include "game/dataviews/VehicleRecords.h"
#include "game/menu/controllers/ControllerClassDescriptors.h"
#include "game/menu/controllers/PublishedNames.h"
#include "game/menu/controllers/VehicleInfoSheet.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/MetadataRegistration.h"

class IPlayerChoices;

class DriverSelectionController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kDriverSelectionControllerType;
    static constexpr const char* kMenuBarQuery = "Controller.DriverChoiceList/DriverChoice";
    static constexpr const char* kListName = "Controller.DriverChoiceList";
    // A card nobody has chosen.
    static constexpr int32_t kNobody = 4;
    // The sound list the ignition of a chosen car is played from.
    static constexpr const char* kIgnitionSounds = "ENGINE_IGNITIONS";
    // The page's parameter naming the roster a party without one drives.
    static constexpr const char* kRosterParameter = "Roster";

    DriverSelectionController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                              IFSMTransitionHandler* target, CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The player choices of a party that has no roster yet take the page's "Roster".
    void OnActivate() override;
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;
    // "UNDO" and "SHOWROOM".
    void OnLayerMessage(const LayerMessage& message) override;
    void DeclareInternalPackage(DataPackageBuilder& builder) override;
    void FillInternalPackage(DataPackage& package) override;
    void ReadInternalPackage(DataPackage& package) override;

    // The current roster's drivers; nothing without the choices or the roster.
    virtual void LoadDrivers();
    // The cards afresh, each marked with the player who chose it, and the stack of choices.
    void BuildChoices();
    // The menu scene's carousel around the focused driver.
    void ShowCarousel();
    // The focused card chosen by the player whose turn it is, or, once all have chosen,
    // the end of the choosing.
    void SelectCurrent();
    // The last choice taken back; "BACK" when there is none.
    void Undo();
    // The nav bar's description becomes the focused car's sheet.
    void ShowCarSheet();

    const DataView::DriverChoiceList& GetChoices() const { return m_choices; }
    const ZUN::CGrowableArray<DataView::Driver>& GetDrivers() const { return m_drivers; }
    const ZUN::CGrowableArray<int32_t>& GetChoiceStack() const { return m_aStack; }
    int32_t GetCurrentDriver() const { return m_iCurrentDriver; }
    int32_t GetCurrentSelectable() const { return m_iCurrentSelectable; }
    int32_t GetNumberOfPlayers() const { return m_iNumberOfPlayers; }
    int32_t GetInitialFocus() const { return m_iInitialFocus; }
    int32_t GetDrawingFace() const { return m_iCurrentDrawingFace; }
    int32_t GetInfoPage() const { return m_iInfoPage; }
    bool IsShowRoomInUse() const { return m_bShowRoom; }

    ZUN_METADATA_DECLARE(DriverSelectionController);

protected:
    void PlayIgnition(const DataView::Driver& driver);
    // CurrentDriver moves to the first player's driver (the last match; unchanged without).
    void FocusFirstPlayersDriver(const IPlayerChoices& choices);
    void TellOnlineChoices(const IPlayerChoices& choices, const DataView::Driver& driver);

    int32_t m_iCurrentDrawingFace = 0;
    int32_t m_iCurrentDriver = 0;
    bool m_bShowRoom = false;
    const char* m_szMenuBarQuery = kMenuBarQuery;
    DataView::DriverChoiceList m_choices;
    ZUN::CGrowableArray<DataView::Driver> m_drivers;
    ZUN::CGrowableArray<int32_t> m_aStack;
    int32_t m_iNumberOfPlayers = 0;
    int32_t m_iCurrentSelectable = 0;
    int32_t m_iInitialFocus = -1;
    int32_t m_iInfoPage = 0;
    VehicleInfoSheet m_sheet;
    FrontEnd::PublishedNames m_published;
};
