// A module that answers data questions of the menus by name ("what is the current
// championship called"): dialog parameters and page texts ask it before the named objects.
#pragma once
#include <string>

#include "game/flow/machine/IQueryDataProvider.h"
#include "game/flow/machine/Module.h"

class IDataQueryModule : public IModule {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kIDataQueryModuleTypeDescriptor;

    // False when the module does not know the question.
    virtual bool Query(const char* question, std::u16string& answer) = 0;
    // A provider asked after those given before it; the module never owns it. A module that
    // keeps no providers ignores them.
    virtual void AddQueryProvider(IQueryDataProvider* /*provider*/) {}
    // The first entry of that provider goes; the others keep their order.
    virtual void RemoveQueryProvider(IQueryDataProvider* /*provider*/) {}
};
