// What pages and controllers offer each other by id: an action is either a list of values
// (what a controller hands out) or something to run on a list of values (what a view does
// to its movie). Unknown ids answer the one shared empty action.
#pragma once
#include <functional>
#include <vector>

#include "libs/genericlib/ObjectId.h"
#include "platform/engine/Variant.h"

namespace Widgets {

using ActionArguments = std::vector<ZUN::GVariant>;

struct Action {
    ActionArguments arguments;
    std::function<void(const ActionArguments&)> run;

    bool IsEmpty() const { return arguments.empty() && !run; }
    // Runs it with those arguments; nothing for an action without a body.
    void operator()(const ActionArguments& with) const
    {
        if (run) run(with);
    }
};

class IActionProvider {
public:
    virtual ~IActionProvider() = default;
    // Fills the provider's table of actions (nothing by default).
    virtual void RegisterActions() {}
    // The action of that id, or EmptyAction().
    virtual const Action& GetParameterById(const ZUN::CObjectId& id) const = 0;

    // The same object for every caller; never changed.
    static const Action& EmptyAction();
};

} // namespace Widgets
