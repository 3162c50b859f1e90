// A state of a game-flow machine that asks the player something: it owns the answer object
// and the dialog's name.
#pragma once
#include <string>

#include "game/dialogs/AsyncMessageResponse.h"
#include "game/flow/machine/FSMState.h"

class DialogBase : public CFSMState {
public:
    void OnEnter(const char* label, ZUN::Metadata::DataPackageClass* package) override {}
    virtual void SetDialogName(const char* name) { m_dialogName = name ? name : ""; }
    const std::string& GetDialogName() const { return m_dialogName; }
    AsyncMessageResponse& GetResponse() { return m_response; }

protected:
    AsyncMessageResponse m_response;
    std::string m_dialogName;
};
