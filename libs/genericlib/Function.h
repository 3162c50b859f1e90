// Function objects that shape a value: response curves of the controller filters, damage
// and camera curves. Owners hold them by the base and evaluate them once per step.
#pragma once

namespace ZUN {

template <typename R, typename A>
class Function {
public:
    virtual ~Function() = default;
    virtual R Evaluate(A x) = 0;
};

} // namespace ZUN
