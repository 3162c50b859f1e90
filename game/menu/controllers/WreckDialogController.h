// The page the race flow opens when the player's car is wrecked during a stage: it asks the
// flow for the wreck question that offers a rewind to before the crash when one may be
// started, or for the one without, shows the time the super-rally rule costs a wrecked car,
// and turns the answer into the way on: rewind, retire from the event, or leave the stage
// under the super-rally rule. Owned by anything but the race's macro controller, the page
// still asks its question but its answers store and fire nothing.
#pragma once
#include "game/menu/controllers/ControllerClassDescriptors.h"
#include "game/menu/controllers/PublishedNames.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "platform/engine/String.h"

class IWreckDialogHost;

class WreckDialogController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kWreckDialogControllerType;
    static constexpr const char* kDialogWithRewind = "DLG_WRECK";
    static constexpr const char* kDialogWithoutRewind = "DLG_WRECK_NO_REWIND";

    // Writes the penalty, then asks the question.
    WreckDialogController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                          IFSMTransitionHandler* target, CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // "CTRL_REWIND": the race leaves its pause, the rewind is announced and begins, then
    // "EXIT_REWIND"; "CTRL_RETIRE": leaving then retires from the event, "EXIT_RETIRE";
    // "CTRL_SUPER_RALLY_RETIRE": the car is out of this stage under the super-rally rule,
    // "EXIT_SUPER_RALLY_RULE"; "CTRL_DIALOG_NO_ACTION" asks the question again. Other
    // names do nothing.
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;

    // Fires "DLG_WRECK" when the race's macro controller can start a rewind now, else
    // "DLG_WRECK_NO_REWIND"; with a dialog helper the page also opens that question through it.
    void AnnounceDialog();
    // The page is open: its state's dialog helper, set by now, opens the question. (Fired from
    // the constructor the label alone reaches a state still entering, where no transition
    // names it, and the question was never shown.)
    void OnActivate() override;

    // The super-rally rule's penalty for a wrecked car, whole minutes ("2" for 150 s).
    const ZUN::TString& GetPenaltyText() const { return m_szSRRPenalty; }
    static ZUN::TString PenaltyMinutes(float seconds);
    IWreckDialogHost* GetRaceOwner() const { return m_pRace; }
    const char* GetQuestionName() const;

    ZUN_METADATA_DECLARE(WreckDialogController);

private:
    void OpenQuestion();

    IWreckDialogHost* m_pRace = nullptr;
    ZUN::TString m_szSRRPenalty;
    const char* m_szDialogName = kDialogWithRewind;
    const char* m_szNoRewindDialogName = kDialogWithoutRewind;
    FrontEnd::PublishedNames m_published;
};
