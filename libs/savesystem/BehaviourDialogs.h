// The questions a save step asks the player: the expected answers, the response and the text
// parameters it took from the dialog dispatcher once, reused for every dialog it posts, and
// the handles of the progress dialogs it keeps shown under its questions.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>

#include "libs/genericlib/IMessageDispatcher.h"
#include "libs/genericlib/ObjectId.h"

namespace SaveSystem {

class BehaviourDialogs {
public:
    BehaviourDialogs() = default;
    ~BehaviourDialogs() { Release(); }
    BehaviourDialogs(const BehaviourDialogs&) = delete;
    BehaviourDialogs& operator=(const BehaviourDialogs&) = delete;

    // Takes the three objects from the dispatcher; false (holding nothing) without one or
    // when it has no memory for them.
    bool Acquire(IMessageDispatcher* dispatcher);
    // Gives the objects back; the dialogs it posted are left to the dispatcher.
    void Release();

    // A question: the objects cleared, the buttons expected in this order, "SaveName" and,
    // when given, "RequiredSpace" (kilobytes); the response waits for the player.
    void Ask(const ZUN::CObjectId& dialog, std::initializer_list<const char*> buttons, const std::u16string& saveName,
             const uint64_t* requiredKB = nullptr);
    // A progress dialog without answers, shown until `Close`.
    void Show(const ZUN::CObjectId& dialog);
    // The response reset, then it hears the dialog going and gone.
    void Close(const ZUN::CObjectId& dialog);

    // The player's answer, or "WAITING_RESPONSE" (also before anything was asked).
    ZUN::CObjectId GetResponse() const;
    // The answer is a button of the question (not waiting, not closing).
    bool IsAnswered() const;
    bool IsClosed() const;
    void ResetResponse();
    void ClearExpected();

private:
    // Progress dialogs shown at the same time: the frame's operation and one more under it.
    static constexpr int kMaxShown = 3;
    struct Shown {
        ZUN::CObjectId dialog;
        uint64_t handle = IMessageDispatcher::kNoRequest;
    };

    IMessageDispatcher* m_pDispatcher = nullptr;
    IMessageDispatcher::IExpectedResponses* m_pExpected = nullptr;
    IMessageDispatcher::IMessageResponse* m_pResponse = nullptr;
    IMessageDispatcher::IMessageParams* m_pParams = nullptr;
    uint64_t m_uiQuestion = IMessageDispatcher::kNoRequest;
    Shown m_shown[kMaxShown];
};

} // namespace SaveSystem
