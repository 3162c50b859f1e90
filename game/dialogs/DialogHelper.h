// A view state's dialogs as its flow file describes them: for each trigger the dialog to
// post, the page event that also opens it, its named parameters and what each answer does
// (an event for the page controllers, or a label for the flow). One dialog at a time is
// posted through the program's dispatcher; the state polls the answer every frame.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/dialogs/AsyncMessageResponse.h"
#include "game/dialogs/DialogManager.h"
#include "libs/genericlib/ObjectId.h"

class CMacroController;
class ViewController;

namespace ZUN {
class CXR_MetadataRegistryContext;
}

// What an answered dialog asks for.
struct DialogOutcome {
    uint32_t kind = 0; // DialogHelper::AnswerKind
    std::string response;
    std::string text; // the event or the label
    bool flag = false;
    ViewController* opener = nullptr; // the controller that opened the dialog, or null
};

class DialogHelper {
public:
    enum AnswerKind : uint32_t {
        kSendEvent = 0, // "DialogResponse": the text goes to the page controllers
        kFireLabel = 1, // "DialogTransition": the text is fired as a label
    };
    struct ParamSpec {
        std::string name;
        std::string value;
        bool wide = false;
    };
    struct Answer {
        uint32_t kind = kSendEvent;
        std::string response;
        std::string text;
        bool flag = false;
    };
    struct Trigger {
        ZUN::CObjectId id;
        std::string dialog;
        std::string event;
        std::vector<ParamSpec> params;                     // by name
        std::vector<std::pair<uint64_t, Answer>> answers; // by response id
    };

    DialogHelper() = default;
    virtual ~DialogHelper();
    DialogHelper(const DialogHelper&) = delete;
    DialogHelper& operator=(const DialogHelper&) = delete;

    // ---- configuration ("Dialog", "DialogParam", "DialogTrigger", "DialogResponse",
    // "DialogTransition"); an entry is made for a trigger that has none ----
    void SetDialog(std::string_view trigger, std::string_view dialog);
    void SetParam(std::string_view trigger, std::string_view name, std::string_view value, bool wide);
    void SetTriggerEvent(std::string_view event, std::string_view trigger);
    // The key is "<trigger>.<response>"; a key without a response adds nothing.
    void AddAnswer(std::string_view key, uint32_t kind, std::string_view text, bool flag);

    // ---- use ----
    // The first trigger, in id order, whose event is exactly that name.
    bool FindTriggerByEvent(const char* event, ZUN::CObjectId& trigger) const;
    // Posts the trigger's dialog; false while one is pending, for an unknown trigger or
    // when no dispatcher took it.
    bool OpenTrigger(const ZUN::CObjectId& trigger, ViewController* opener, ZUN::CXR_MetadataRegistryContext* registry,
                     CMacroController* owner);
    bool IsWaiting() const { return m_uiPending != kNoRequest; }
    // True once, when the pending dialog got an answer the trigger maps; any final answer
    // ends the wait.
    bool Poll(DialogOutcome& outcome);
    // Withdraws the pending dialog and forgets it.
    void Close();

    const Trigger* FindTrigger(const ZUN::CObjectId& trigger) const;
    size_t GetTriggerCount() const { return m_triggers.size(); }
    const DialogManager::DialogParams& GetParams() const { return m_params; }
    AsyncMessageResponse& GetResponse() { return m_response; }
    uint64_t GetPendingRequest() const { return m_uiPending; }

private:
    static constexpr uint64_t kNoRequest = ~uint64_t(0);
    Trigger& Entry(std::string_view trigger);
    void FillParams(const Trigger& entry, ZUN::CXR_MetadataRegistryContext* registry);

    std::vector<Trigger> m_triggers; // by trigger id
    const Trigger* m_pCurrent = nullptr;
    DialogManager::ExpectedResponses m_expected; // always empty: every answer is taken
    DialogManager::DialogParams m_params;
    AsyncMessageResponse m_response;
    uint64_t m_uiPending = kNoRequest;
    ViewController* m_pOpener = nullptr;
};
