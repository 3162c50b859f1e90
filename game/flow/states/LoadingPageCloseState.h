// Takes the loading page away after long work: asks the loading manager to close it,
// clears the loading mark, lets profile changes and invitations through once the page
// starts to go and proceeds once it is gone.
#pragma once
#include "fsm/DefaultState.h"
#include "libs/genericlib/IObject.h"

inline constexpr ZUN::TypeDescriptor kLoadingPageCloseStateTypeDescriptor{"LoadingPageCloseState",
                                                                          &kStateTypeDescriptor};

class LoadingPageCloseState : public DefaultState, public IObject {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kLoadingPageCloseStateTypeDescriptor;
    LoadingPageCloseState(IFSMTransitionHandler* handler, const char* name, CMacroController* owner);
    ~LoadingPageCloseState() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    bool IsPageGoing() const { return m_bPageGoing; }
    bool IsPageGone() const { return m_bPageGone; }

    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;

protected:
    void OnEnter() override;
    void OnUpdate() override;
    void OnExit() override;

private:
    bool m_bPageGoing = false;
    bool m_bPageGone = false;
};
