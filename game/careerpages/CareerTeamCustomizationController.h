// The team customisation page: the player names the own racing team and sets its number
// plate on the on-screen keyboard; the racing number comes from the database's list. The
// edits stay the page's own until the form is submitted, which stores them in the career's
// custom team; the page's back drops them. The car preview is repainted with the page's
// values (its "CUSTOM_DRIVER" car rebuilt with the team's plate, number and name), except
// in the tutorial ("IsInTutorial"); on display the page opens the tutorial step's dialog
// once.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "fsm/ViewController.h"
#include "game/careerpages/CareerKeyboardEdit.h"

namespace DataView {
class CareerTeamCustomizationDataView;
}

inline constexpr ZUN::TypeDescriptor kCareerTeamCustomizationControllerType{"CareerTeamCustomizationController",
                                                                            &ViewController::kType};

class CareerTeamCustomizationController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kCareerTeamCustomizationControllerType;
    static constexpr size_t kMaxTeamName = 16;
    static constexpr size_t kMaxNumberPlate = 10;
    // The texts the page keeps while the number page stands, in characters.
    static constexpr size_t kKeptText = 32;

    using ViewController::ViewController;
    ~CareerTeamCustomizationController() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The module's values unless an edit is pending; the number is the list's entry for
    // the team's number (the list's first when it holds none).
    void OnActivate() override;
    // The keyboard's answer goes into the field it edits.
    void Update(float dt) override;
    // "CHANGE_NAME", "CHANGE_PLATE" (the keyboard), "CHANGE_NUMBER" (fires
    // "CHANGE_DRIVER_NUMBER"), "FOCUS_CHANGED" (the nav bar's text for the focused field),
    // "SUBMIT_FORM" (stores an edit, then "PROCEED"), "BACK" (the module's values again) and
    // "VIEW_DISPLAYED" (the tutorial step's dialog, once a step).
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;
    // The number chosen on the number page ("SelectedNumber", its position in the list)
    // becomes the edited number.
    void ReadInputPackage(DataPackage& package) override;
    // Once the number page is asked for: the number for it ("CurrentNumber"), and the
    // page's edits kept while it stands ("CurrentNumber", "CurrentTeamName",
    // "CurrentCarPlate"); reading them back makes them the page's edits.
    void DeclareOutputPackage(DataPackageBuilder& builder) override;
    void FillOutputPackage(DataPackage& package) override;
    void DeclareInternalPackage(DataPackageBuilder& builder) override;
    void FillInternalPackage(DataPackage& package) override;
    void ReadInternalPackage(DataPackage& package) override;

    static DataView::CareerTeamCustomizationDataView* GetDataView();

    const std::u16string& GetTeamName() const { return m_teamName; }
    const std::u16string& GetNumberPlate() const { return m_numberPlate; }
    int32_t GetNumber() const { return m_iNumber; }
    bool HasEdit() const { return m_bEdited; }
    bool IsKeyboardOpen() const { return m_keyboard.IsPending(); }
    // How often the page repainted the car preview.
    uint32_t GetPreviewRepaints() const { return m_uiRepaints; }
    // The open team page; null when none stands.
    static const CareerTeamCustomizationController* GetOpen();

    // The racing number the page offers for a team's number: itself when the database's
    // list holds it, else the list's first (0 for an empty list).
    static int32_t ListedNumber(int32_t number);

private:
    void LoadFromModule();
    void Show();
    // The preview's "CUSTOM_DRIVER" car rebuilt with the page's values; nothing in the
    // tutorial or without the 3D resources and the career's cars.
    void RepaintPreview();

    CareerKeyboardEdit m_keyboard;
    std::u16string m_teamName;
    std::u16string m_numberPlate;
    int32_t m_iNumber = 0;
    bool m_bEdited = false;
    bool m_bHandedOn = false;
    uint32_t m_uiRepaints = 0;
};
