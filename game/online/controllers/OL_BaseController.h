// The base of the controllers of the match parameter pages (create and search), the remote
// image page and the match details page: a page controller that reaches the online
// manager's current session and can ask its page to read its values again.
#pragma once
#include "fsm/ViewController.h"
#include "libs/genericlib/TypeDescriptor.h"

namespace ONLINE {
class OnlineSessionBase;
}

inline constexpr ZUN::TypeDescriptor kOL_BaseControllerTypeDescriptor{"OL_BaseController", &ViewController::kType};

class OL_BaseController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_BaseControllerTypeDescriptor;

    OL_BaseController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                      IFSMTransitionHandler* labelTarget, CMacroController* owner)
        : ViewController(page, registry, labelTarget, owner)
    {
    }
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The page reads the controller's values again (what "REFRESH" does); nothing without a
    // page.
    virtual void RefreshView();
    // The process's online manager's current session; null without a manager or a session.
    virtual ONLINE::OnlineSessionBase* GetOnlineSession() const;
    virtual bool HasOnlineSession() const { return GetOnlineSession() != nullptr; }
};
