// "IntToTextEntry{path}" in a binding text: the wrapped requester sees a number as a text
// entry holding its decimal literal (a label bound to a lap count).
#pragma once
#include "libs/text/TextEntry.h"
#include "libs/widget/DataRequesterDecorator.h"
#include "libs/widget/TryGetValue.h"
#include "libs/widget/WrappedProperty.h"

namespace Widgets::DataView {

template <typename From, typename To>
class ConverterDataRequesterDecorator : public DataRequesterDecorator {
public:
    // A null model is handed on as it is; a property that holds no From hands nothing on.
    bool Convert(IModel* model) override
    {
        if (!model) return ForwardToInner(model);
        From value{};
        if (!TryGetValue(model, &value)) return false;
        WrappedProperty<To> converted;
        ConvertValue(value, &converted.GetValue());
        converted.SetChanged(true);
        return ForwardToInner(&converted);
    }

private:
    static void ConvertValue(const From& from, To* to);
};

template <>
inline void ConverterDataRequesterDecorator<int32_t, TextLib::TextEntry>::ConvertValue(const int32_t& from,
                                                                                       TextLib::TextEntry* to)
{
    to->SetNumber(from);
}

} // namespace Widgets::DataView
