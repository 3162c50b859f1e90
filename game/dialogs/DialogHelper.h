// Opens the dialogs a menu-flow state names in its descriptor without code: each trigger
// names a dialog, the page event that also opens it, the parameters it is posted with and
// what each answer does (an event for the page controllers or a label for the flow). One
// dialog at a time; the state polls the answer every frame and withdraws it on exit.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/dialogs/AsyncMessageResponse.h"
#include "game/dialogs/DialogManager.h"
#include "libs/genericlib/ObjectId.h"

class CMacroController;
class ViewController;
namespace ZUN {
class CXR_MetadataRegistryContext;
}

class DialogHelper {
public:
    static constexpr uint64_t kNoRequest = ~uint64_t(0);
    enum AnswerKind : int32_t { kSendEvent = 0, kFireLabel = 1 };

    struct DialogParamSpec {
        std::string name;
        std::string value; // a query or a data path
        bool wide = false;
    };
    struct DialogAnswer {
        int32_t kind = kSendEvent;
        std::string response;
        std::string outcome;
        // The page event carries the text the answer brings (a keyboard's typed text):
        // "event,text", the wide text its value.
        bool flag = false;
    };
    struct DialogTrigger {
        ZUN::CObjectId id;
        std::string dialog;
        std::string event;
        std::vector<DialogParamSpec> params;                         // by name
        std::vector<std::pair<ZUN::CObjectId, DialogAnswer>> answers; // by response id
    };
    struct DialogOutcome {
        int32_t kind = kSendEvent;
        std::string response;
        std::string outcome; // with the answer's text after a comma when the answer's flag asks for it
        bool flag = false;
        ZUN::GVariant value; // the answer's wide text when the flag asks for it, else nothing
        ViewController* opener = nullptr;
    };

    DialogHelper() = default;
    virtual ~DialogHelper();
    DialogHelper(const DialogHelper&) = delete;
    DialogHelper& operator=(const DialogHelper&) = delete;

    // The dispatcher dialogs are posted to (the program's when none is set).
    void SetDispatcher(IMessageDispatcher* dispatcher) { m_pDispatcher = dispatcher; }

    // Descriptor properties ("Dialog", "DialogParam", "DialogTrigger", "DialogResponse" and
    // "DialogTransition").
    void SetDialog(const char* trigger, const char* dialog);
    void SetParam(const char* trigger, const char* name, const char* value, bool wide);
    void SetTriggerEvent(const char* event, const char* trigger);
    // `key` is "trigger.response"; a key without a response adds nothing (false).
    bool AddAnswer(const char* key, int32_t kind, const char* outcome, bool flag);

    bool FindTriggerByEvent(const char* event, ZUN::CObjectId* trigger) const;
    // False when a dialog is pending or the trigger is unknown.
    bool OpenTrigger(const ZUN::CObjectId& trigger, ViewController* opener, ZUN::CXR_MetadataRegistryContext* context,
                     CMacroController* owner);
    bool IsWaiting() const { return m_uiPending != kNoRequest; }
    // True with the outcome when the pending dialog ended with a mapped answer; a final
    // answer without mapping ends it without outcome.
    bool Poll(DialogOutcome* outcome);
    // Withdraws the pending dialog; the asker hears nothing more.
    void Close();

    const DialogTrigger* FindTrigger(const ZUN::CObjectId& trigger) const;
    size_t GetTriggerCount() const { return m_aTriggers.size(); }
    const DialogManager::DialogParams& GetParams() const { return m_oParams; }
    uint64_t GetPendingRequest() const { return m_uiPending; }

    // The value at a data path from a registry context, as text; empty when the path
    // reaches nothing.
    static std::string ReadPathText(ZUN::CXR_MetadataRegistryContext* context, const char* path);

private:
    DialogTrigger& Entry(const char* trigger);
    void FillParams(const DialogTrigger& entry, ZUN::CXR_MetadataRegistryContext* context, CMacroController* owner);
    IMessageDispatcher* Dispatcher() const;

    std::vector<DialogTrigger> m_aTriggers; // by trigger id
    ZUN::CObjectId m_oCurrent; // the trigger opened last
    DialogManager::ExpectedResponses m_oExpected;
    DialogManager::DialogParams m_oParams;
    AsyncMessageResponse m_oResponse;
    uint64_t m_uiPending = kNoRequest;
    ViewController* m_pOpener = nullptr;
    IMessageDispatcher* m_pDispatcher = nullptr;
};
