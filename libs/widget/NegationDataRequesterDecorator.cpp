// Negating a flag on its way to the wrapped requester.
#include "libs/widget/NegationDataRequesterDecorator.h"

#include "libs/widget/TryGetValue.h"
#include "libs/widget/WrappedProperty.h"

namespace Widgets::DataView {

bool NegationDataRequesterDecorator::Convert(IModel* model)
{
    if (!model) return ForwardToInner(model);
    bool value = false;
    if (!TryGetValue(model, &value)) return false;
    // Without a parent, marking the stand-in changed touches no other model.
    WrappedProperty<bool> negated(!value);
    negated.SetChanged(true);
    return ForwardToInner(&negated);
}

} // namespace Widgets::DataView
