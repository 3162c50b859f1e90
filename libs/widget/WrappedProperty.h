// A property of a data view: a model holding one value of type T (a flag, a number, a
// vector, a text, a text entry, a nested record). Set stores the value and marks it
// changed, so that the next commit tells its observers.
#pragma once
#include "libs/widget/Model.h"

namespace Widgets::DataView {

template <typename T>
class WrappedProperty : public IModel {
public:
    WrappedProperty() : m_value() { SetValueStorage(&m_value, sizeof(T)); }
    explicit WrappedProperty(const T& value) : m_value(value) { SetValueStorage(&m_value, sizeof(T)); }

    void Set(const T& value)
    {
        m_value = value;
        SetChanged(true);
    }
    const T& Get() const { return m_value; }
    // For records changed in place; the writer marks them changed itself.
    T& GetValue() { return m_value; }

private:
    T m_value;
};

} // namespace Widgets::DataView
