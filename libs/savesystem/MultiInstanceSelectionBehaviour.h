// The step that lets the player choose the instance to work on in the game's slot list: it
// counts the package's instances, shows the list, fills it with a listing while the list
// shows busy, and makes the chosen item (or the new-instance row) the package's current
// instance. An empty device, the player going back and an instance already chosen end it
// without a choice.
#pragma once
#include "libs/savesystem/BehaviourDialogs.h"
#include "libs/savesystem/CoreBaseBehaviour.h"
#include "libs/savesystem/IItemSelectionUI.h"
#include "libs/savesystem/SelectableList.h"
#include "libs/savesystem/TemplateBinderFactory.h"

namespace SaveSystem {

class MultiInstanceSelectionBehaviour : public CoreBaseBehaviour {
public:
    // The name a new instance of a multi-instance package is saved under until it has one.
    static constexpr const char* kNewInstanceName = "NewSaveInstance";

    static constexpr ZUN::TypeDescriptor kType{"MultiInstanceSelectionBehaviour", &BaseBehaviour::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    ~MultiInstanceSelectionBehaviour() override;

    // Also runs after the start of a flow (0) and after a deleted instance (3): to select.
    bool Accepts(EResult incoming) override;
    bool Configure(EResult incoming) override;
    bool Execute() override;

private:
    // The package's current instance becomes the new one: a name for a multi-instance
    // package, slot 0 for a multi-slot one.
    void ChooseNewInstance();

    BehaviourDialogs m_dialogs;
    IItemSelectionUI* m_pUI = nullptr;
    IItemSelectionUI::IItemSelectionResponse* m_pResponse = nullptr;
    IItemSelectionUI::IItemSelectionUIOptions* m_pOptions = nullptr;
    SelectableList m_list;
    TemplateBinderPtr m_pTemplate;
    int32_t m_iCountedInstances = 0;
    bool m_bError = false;
    // The list answered a close with false: no page was open.
    bool m_bListGone = false;
    bool m_bNeedOverwriteConfirm = false;
    bool m_bAddNewInstanceInList = false;
    bool m_bSkipOnAlreadySelected = false;
    bool m_bSelectFirstOnEmpty = false;
    bool m_bLetSelectCorruptedItems = false;
};

} // namespace SaveSystem
