// Lists the operation package's instances into the operation handle's item list: the
// window of instances or exactly the named ones, their headers read unless the flow asks
// for a pure listing ("PureEnumeration"). Items appear while the worker lists; the caller
// may cancel through the handle, and the worker stops after the item it is on.
#pragma once
#include "libs/savesystem/CoreBaseBehaviour.h"

namespace SaveSystem {

class EnumerateBehaviour : public CoreBaseBehaviour {
public:
    static constexpr ZUN::TypeDescriptor kType{"EnumerateBehaviour", &BaseBehaviour::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    bool Configure(EResult incoming) override;
    bool Execute() override;
    bool CanCancel() const override { return true; }
    bool Cancel() override;

private:
    RequestFilter m_filter;
    bool m_bPure = false;
    bool m_bCancel = false;
};

} // namespace SaveSystem
