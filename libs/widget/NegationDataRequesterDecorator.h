// "!{path}" in a binding text: the wrapped requester sees the flag negated (a "Visible"
// bound to a "Locked" flag shows what is unlocked).
#pragma once
#include "libs/widget/DataRequesterDecorator.h"

namespace Widgets::DataView {

class NegationDataRequesterDecorator : public DataRequesterDecorator {
public:
    // A null model is handed on as it is; a property that holds no flag hands nothing on.
    bool Convert(IModel* model) override;
};

} // namespace Widgets::DataView
