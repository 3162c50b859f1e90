// Puts a loading page on screen before long work: picks the page (a random one for
// "LoadingRandom"), asks the loading manager to open it, holds back profile changes and
// invitations, sets the application's loading mark and proceeds once the page is up.
#pragma once
#include <cstdint>

#include "fsm/DefaultState.h"
#include "libs/genericlib/IObject.h"
#include "libs/genericlib/ObjectId.h"

inline constexpr ZUN::TypeDescriptor kLoadingPageOpenStateTypeDescriptor{"LoadingPageOpenState",
                                                                         &kDefaultStateTypeDescriptor};

class LoadingPageOpenState : public DefaultState, public IObject {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kLoadingPageOpenStateTypeDescriptor;
    static constexpr const char* kDefaultPage = "QuickLoading";
    static constexpr const char* kRandomPage = "LoadingRandom";

    LoadingPageOpenState(IFSMTransitionHandler* handler, const char* name, CMacroController* owner);
    ~LoadingPageOpenState() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // Descriptor property "ViewControllerPair": the page's name (empty: the empty id).
    void SetViewControllerPair(const char* page) { m_oPageId = ZUN::CObjectId(page ? page : ""); }
    const ZUN::CObjectId& GetPageId() const { return m_oPageId; }
    bool KeepsSound() const { return m_bKeepSound; }

    // The group a random loading page is drawn from: the tutorials when the draw is above
    // the probability of the default pages, the default pages otherwise.
    static ZUN::CObjectId ChooseRandomGroup(float probability, float draw);
    // Loading pages opened and not yet closed: +1 at each open state's entry, -1 at each
    // close state's exit.
    static int32_t GetOpenPageCount();
    static void CountPageClosed();

    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;

protected:
    void OnEnter() override;
    void OnExit() override;

private:
    void ChoosePage();

    ZUN::CObjectId m_oPageId{kDefaultPage};
    bool m_bKeepSound = true;
};
