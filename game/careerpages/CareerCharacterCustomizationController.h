// The page where the player makes one of the racing team's four people (the driver, the
// co-driver, the team manager or the chief engineer, from the page's "Character"): name and
// surname on the on-screen keyboard, nationality and gender; each change goes into the
// career's custom characters at once. The submitted form goes on ("PROCEED"), or, with
// "StartEvent", starts the career's next event.
#pragma once
#include <cstddef>

#include "fsm/ViewController.h"
#include "libs/genericlib/ObjectId.h"
#include "game/career/ICareerCustomCharactersModule.h"
#include "game/careerpages/CareerKeyboardEdit.h"

namespace DataView {
class CareerCharacterCustomizationDataView;
}

inline constexpr ZUN::TypeDescriptor kCareerCharacterCustomizationControllerType{"CareerCharacterCustomizationController",
                                                                                 &ViewController::kType};

class CareerCharacterCustomizationController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kCareerCharacterCustomizationControllerType;
    static constexpr size_t kMaxName = 10;
    using Person = ICareerCustomCharactersModule::Person;

    using ViewController::ViewController;
    ~CareerCharacterCustomizationController() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    // The character page last activated while it stands, for the run report; null otherwise.
    static const CareerCharacterCustomizationController* GetOpen();
    // The career's custom characters the page edits; null without the module.
    const ICareerCustomCharactersModule* GetPeople() const;

    // The person from "Character" ("Driver" when absent or unknown), the page filled from
    // the module.
    void OnActivate() override;
    // The keyboard's answer goes into the name or surname it edits.
    void Update(float dt) override;
    // "CHANGE_NAME", "CHANGE_SURNAME" (the keyboard), "CHANGE_NATIONALITY" (fires
    // "CHANGE_NATION"), "CHANGE_GENDER" (0 male, else female), "FOCUS_CHANGED" (the nav
    // bar's text for the focused field), "SUBMIT_FORM" and "VIEW_DISPLAYED" (the tutorial
    // step's dialog, once a step).
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;
    // A nation chosen on the nationality page ("SelectedNation") becomes the person's.
    void ReadInputPackage(DataPackage& package) override;
    // The person's nation ("CurrentSelection") once the nationality page was asked for.
    void DeclareOutputPackage(DataPackageBuilder& builder) override;
    void FillOutputPackage(DataPackage& package) override;

    static DataView::CareerCharacterCustomizationDataView* GetDataView();
    Person GetPerson() const { return m_ePerson; }
    bool IsKeyboardOpen() const { return m_keyboard.IsPending(); }

    // Starts the event the career's programme runs next, unless the tutorial holds it back:
    // an event not yet running is started first; then its next race is prepared and the
    // flow goes to the race ("START_GAME") or to the simulation page
    // ("LAYERS_SIMULATE_EVENT"). Nothing without the programme module, without an event that
    // runs, or for a race that is neither raced nor simulated.
    void StartNextCareerEvent();

private:
    void Show();

    CareerKeyboardEdit m_keyboard;
    Person m_ePerson = ICareerCustomCharactersModule::kDriver;
    ZUN::CObjectId m_oChosenNation;
    bool m_bAskedNation = false;
};
