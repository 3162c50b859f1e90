// The page factory's rows for the classes built so far: the creator of each class under
// its short name, and each class's descriptor properties with their defaults. The game
// director calls these once at start-up, before any descriptor list is read.
#pragma once

class CPropertiesRegister;

namespace Widgets::Descriptors {
class CPageFactory;
}

namespace Registration {

// Creators of the widget table ("Widget").
void RegisterWidgetCreators(Widgets::Descriptors::CPageFactory& factory);
// The widget properties: "Visible", "Enabled", "SkinningEnabled", "Alpha", "Color".
void RegisterWidgetProperties(CPropertiesRegister& properties);
// Everything above, on the factory and its register.
void RegisterPageCreators(Widgets::Descriptors::CPageFactory& factory);

} // namespace Registration
