// The data-view models of menu buttons, which menu bars and button lists bind their buttons
// to: the text, picture, name, response, visibility, state and descriptions, and two
// variants with a "new" marker and a player picture.
#pragma once
#include "libs/text/TextEntry.h"
#include "libs/widget/Model.h"
#include "libs/widget/MultiStateObject.h"
#include "libs/widget/WrappedProperty.h"
#include "platform/engine/Math.h"

namespace Widgets::DataView {

class Button : public IModel {
public:
    // The string properties start null and with no change pending.
    Button();

    WrappedProperty<TextLib::TextEntry> Text;
    WrappedProperty<const char*> Image;
    WrappedProperty<const char*> Name;
    WrappedProperty<const char*> Response;
    WrappedProperty<bool> Visible;
    WrappedProperty<CXR_ZOMultiStateObject::EState> State;
    WrappedProperty<TextLib::TextEntry> Description;
    WrappedProperty<TextLib::TextEntry> LongDescription;
};

// A button that may show a "new" marker.
class ButtonNewObject : public Button {
public:
    ButtonNewObject();
    WrappedProperty<bool> NewObjectVisible;
};

// A button with the "new" marker and a player's picture; the colour is its owner's alone.
class ButtonPlayerImageObject : public Button {
public:
    ButtonPlayerImageObject();
    WrappedProperty<bool> NewObjectVisible;
    WrappedProperty<const char*> PlayerImage;
    WrappedProperty<ZUN::GColor> Colour;
};

} // namespace Widgets::DataView
