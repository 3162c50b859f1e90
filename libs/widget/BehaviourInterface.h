// A command a widget runs when one of its named events fires ("EVENT_INIT", "EVENT_SHOWN"
// ...): the behaviour knows its owner and what to do for it.
#pragma once

namespace Widgets {

class IBehaviourInterface {
public:
    virtual ~IBehaviourInterface() = default;
    virtual void Execute() = 0;
    // Every behaviour is ready to run.
    virtual bool IsReady() const { return true; }
    virtual void Reset() {}
};

} // namespace Widgets
