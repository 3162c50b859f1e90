// A dialog state that asks "YES", "NO" or "CANCEL" and posts the player's answer to its
// machine as an event, on every tick until the machine leaves the state.
#pragma once
#include "game/dialogs/DialogBase.h"

class YesNoCancelDialog : public DialogBase {
public:
    void OnEnter(const char* label, ZUN::Metadata::DataPackageClass* package) override;
    void Update(float dt) override;
    uint64_t GetRequestId() const { return m_request; }

protected:
    // The dialog manager's posting options of the question.
    uint32_t m_uiPostOption = 0;

private:
    uint64_t m_request = IMessageDispatcher::kNoRequest;
};
