// A state of a menu flow that asks the player a question: on entry it posts its named
// dialog with its parameters, each parameter's value text read as a query of the named-object
// registry; an answer bound by "ResponseBinding" becomes a label of the flow, any other
// answer leaves it waiting. Leaving the state first closes a dialog still open.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "fsm/SavedState.h"
#include "game/dialogs/AsyncMessageResponse.h"
#include "game/dialogs/DialogManager.h"
#include "libs/genericlib/ObjectId.h"
#include "platform/engine/String.h"

namespace ZUN {
class CXR_MetadataRegistryContext;
}

inline constexpr ZUN::TypeDescriptor kDialogStateTypeDescriptor{"DialogState", &kSavedStateTypeDescriptor};

class DialogState : public SavedState {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kDialogStateTypeDescriptor;
    // The dialog posted when no "Dialog" property named one.
    static constexpr const char* kUnsetDialog = "NOT_SET";
    // Longest handler class name; longest answer name, label, parameter name and value text.
    static constexpr size_t kClassNameLimit = 63;
    static constexpr size_t kTokenLimit = 31;

    struct Binding {
        ZUN::CObjectId answer;
        ZUN::TString label;
    };
    struct Parameter {
        ZUN::TString name;
        ZUN::TString value;
    };

    DialogState(IFSMTransitionHandler* handler, const char* name, CMacroController* owner);
    ~DialogState() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    void Enter() override;
    void Update() override;
    void Exit() override;

    // Descriptor properties.
    void SetDialog(const char* name);
    // "answer, label": a second binding of one answer replaces the first.
    void AddResponseBinding(const PropertyStringList32& fields);
    void SetController(const char* className);
    // "name, value text".
    void AddParam(const PropertyStringList32& fields);

    const ZUN::TString& GetDialogName() const { return m_dialogName; }
    const std::vector<Binding>& GetBindings() const { return m_bindings; }
    const std::vector<Parameter>& GetParameters() const { return m_parameters; }
    const ZUN::TString& GetControllerName() const { return m_controllerName; }
    uint64_t GetRequest() const { return m_request; }
    AsyncMessageResponse& GetResponse() { return m_response; }
    const DialogManager::DialogParams& GetPostedParams() const { return m_postedParams; }

protected:
    // Posts the dialog; the keyboard and player states post their own.
    virtual void ShowDialog();
    // A bound answer: the label goes to the flow.
    virtual void OnAnswer(const char* label);
    // Posts `dialog` with these parameters, keeping the request.
    void Post(const ZUN::CObjectId& dialog, const DialogManager::DialogParams& params);
    ZUN::CXR_MetadataRegistryContext* GetDataContext() const { return m_pDataContext; }

private:
    void CloseRequest();

    ZUN::TString m_dialogName;
    std::vector<Binding> m_bindings; // sorted by answer id
    std::vector<Parameter> m_parameters;
    AsyncMessageResponse m_response;
    uint64_t m_request = IMessageDispatcher::kNoRequest;
    ZUN::TString m_controllerName;
    ZUN::CXR_MetadataRegistryContext* m_pDataContext = nullptr;
    // What the last post sent (the dispatcher may read it until the request closes).
    DialogManager::DialogParams m_postedParams;
};
