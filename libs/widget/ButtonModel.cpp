// Menu button models: their named properties.
#include "libs/widget/ButtonModel.h"

namespace Widgets::DataView {

// Runs before the constructors of derived models, which add their own names to these eight.
Button::Button()
{
    RegisterProperty("Text", &Text);
    RegisterProperty("Image", &Image);
    RegisterProperty("Name", &Name);
    RegisterProperty("Response", &Response);
    RegisterProperty("Visible", &Visible);
    RegisterProperty("State", &State);
    RegisterProperty("Description", &Description);
    RegisterProperty("LongDescription", &LongDescription);
    // Ending on SetChanged(false) keeps the null start values from counting as changes.
    for (WrappedProperty<const char*>* p : {&Image, &Name, &Response}) {
        p->Set(nullptr);
        p->SetChanged(true);
        p->SetChanged(false);
    }
}

ButtonNewObject::ButtonNewObject() { RegisterProperty("NewObjectVisible", &NewObjectVisible); }

// Registers "NewObjectVisible" itself because it derives from Button, not ButtonNewObject. Colour
// gets no name here.
ButtonPlayerImageObject::ButtonPlayerImageObject()
{
    RegisterProperty("NewObjectVisible", &NewObjectVisible);
    RegisterProperty("PlayerImage", &PlayerImage);
}

} // namespace Widgets::DataView
