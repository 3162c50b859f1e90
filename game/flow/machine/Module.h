// A module: a small service object a macro controller owns and offers to everything running
// under it. Callers ask a controller for an interface's descriptor and get the module filed
// under it there or in the nearest controller below.
#pragma once
#include "libs/genericlib/TypeDescriptor.h"

class CMacroController;

class IModule {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kIModuleTypeDescriptor;

    virtual ~IModule() = default;
    virtual const ZUN::TypeDescriptor* GetTypeDescriptor() const = 0;

    // The controller the module was added to; null until then.
    CMacroController* GetHandler() const { return m_pHandler; }
    void SetHandler(CMacroController* handler) { m_pHandler = handler; }

private:
    CMacroController* m_pHandler = nullptr;
};
