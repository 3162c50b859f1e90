// A list of records of a data view (table rows, bracket slots): each element wraps one
// record, reached by index and then by the record's own names ("Sector/2/GapTime").
#pragma once
#include "libs/widget/WrappedArrayProperty.h"
#include "libs/widget/WrappedDataViewProperty.h"

namespace Widgets::DataView {

template <typename T>
class WrappedDataViewArrayProperty : public WrappedArrayProperty<T, WrappedDataViewProperty<T>> {
public:
    // The record of row i.
    T& Row(size_t i) { return (*this)[i].GetRecord(); }
};

} // namespace Widgets::DataView
