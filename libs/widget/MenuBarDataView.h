// What a page controller fills to drive a dynamic menu bar: the buttons (one button model
// per item), the item to focus first (-1: none), the item focused now and each item's
// pictures. The transformed form adds the object-set transform the bar applies to every
// row it fills. The six menu-bar data views are these over the three button models.
#pragma once
#include "libs/widget/DefaultObjectSetTransform.h"
#include "libs/widget/DynamicMenuBarImages.h"
#include "libs/widget/Model.h"
#include "libs/widget/WrappedDataViewArrayProperty.h"
#include "libs/widget/WrappedProperty.h"

namespace Widgets::DataView {

template <typename TButton>
class MenuBarDataView : public IModel {
public:
    using ButtonType = TButton;

    MenuBarDataView() : InitialFocus(-1)
    {
        RegisterProperty("Buttons", &Buttons);
        RegisterProperty("InitialFocus", &InitialFocus);
        RegisterProperty("CurrentFocus", &CurrentFocus);
        RegisterProperty("Images", &Images);
    }

    WrappedDataViewArrayProperty<TButton> Buttons;
    WrappedProperty<int32_t> InitialFocus;
    WrappedProperty<int32_t> CurrentFocus;
    WrappedDataViewArrayProperty<DynamicMenuBarImages> Images;
};

// The plain form's properties, then "Transform" (an empty transform); "Transform" leaves
// the table before the plain form goes.
template <typename TPlain>
class TransformedMenuBarDataView : public TPlain {
public:
    TransformedMenuBarDataView() { this->RegisterProperty("Transform", &Transform); }

    WrappedProperty<DefaultObjectSetTransform> Transform;
};

} // namespace Widgets::DataView
