// A property holding a whole record of a data view (a row, a nested panel): the record sits
// in the wrapper's table as "WrappedProperty", and a name looked up through the wrapper is
// looked up in the record, so paths never name the wrapper's entry.
#pragma once
#include <string_view>

#include "libs/widget/WrappedProperty.h"

namespace Widgets::DataView {

template <typename T>
class WrappedDataViewProperty : public WrappedProperty<T> {
public:
    static constexpr const char* kRecordName = "WrappedProperty";

    WrappedDataViewProperty() { this->RegisterProperty(kRecordName, &this->GetValue()); }

    T& GetRecord() { return this->GetValue(); }
    const T& GetRecord() const { return this->Get(); }

    IModel* GetPropertyIndex(std::string_view name) override { return this->GetValue().GetPropertyIndex(name); }
    // The wrapper is marked changed even when the record has no such property: the writer
    // is about to change the record.
    IModel* GetPropertyForWrite(std::string_view name) override
    {
        this->SetChanged(true);
        return this->GetValue().GetPropertyForWrite(name);
    }
};

} // namespace Widgets::DataView
