// What the online flows ask of an error module: attached to a menu flow's label target it
// hears the online manager's errors and either asks the player (a dialog per error group) or
// sends the flow to its recovery label at once.
#pragma once

#include "game/flow/machine/Module.h"

class IFSMLabelHandler;

class IErrorModule : public IModule {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kIErrorModuleTypeDescriptor;

    virtual void Attach(IFSMLabelHandler* sink) = 0;
    virtual void Detach() = 0;
    virtual void Disable() = 0;
    virtual void Enable() = 0;
    // Whether the errors of a group are shown as a dialog (else the label follows at once).
    virtual bool ShowJoinErrors() = 0;
    virtual bool ShowHostErrors() = 0;
    virtual bool ShowConnectionErrors() = 0;
    virtual bool ShowNetworkErrors() = 0;
    virtual bool ShowKickErrors() = 0;
    // The recovery labels of the groups; nothing while no label target is attached.
    virtual void FireJoinErrorLabel() = 0;
    virtual void FireHostErrorLabel() = 0;
    virtual void FireConnectionErrorLabel() = 0;
    virtual void FireNetworkErrorLabel() = 0;
    virtual void FireKickErrorLabel() = 0;
};
