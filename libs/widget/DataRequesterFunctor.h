// A requester that calls a member function of a view or widget with the changed model:
// how widgets expose their data properties ("Visible", "Alpha" ...).
#pragma once
#include "libs/widget/DataRequester.h"

namespace Widgets::DataView {

class IModel;

template <typename T>
class DataRequesterFunctor : public IDataRequester {
public:
    using Method = bool (T::*)(IModel* model);
    DataRequesterFunctor(T* object, Method method) : m_pObject(object), m_pMethod(method) {}
    bool OnModelChanged(IModel* model) override { return (m_pObject->*m_pMethod)(model); }

private:
    T* m_pObject;
    Method m_pMethod;
};

} // namespace Widgets::DataView
