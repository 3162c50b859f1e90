// Observers of data-view models leave the models they observe when they go.
#include "libs/widget/DataRequester.h"

#include "libs/widget/Model.h"

IDataRequester::~IDataRequester()
{
    for (Widgets::DataView::IModel* m : m_aObserved) m->DropObserver(this);
}
