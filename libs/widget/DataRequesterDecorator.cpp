// Handing a model on to the wrapped requester.
#include "libs/widget/DataRequesterDecorator.h"

namespace Widgets::DataView {

bool DataRequesterDecorator::ForwardToInner(IModel* model)
{
    return m_pInner ? m_pInner->OnModelChanged(model) : false;
}

} // namespace Widgets::DataView
