// The page factory's rows for the classes built so far: the creator of each class under
// its short name, and each class's descriptor properties with their defaults. The game
// director calls these once at start-up, before any descriptor list is read; each class
// that joins the toolkit adds its rows here.
#pragma once

class CFSMFactory;
class CPropertiesRegister;

namespace Widgets::Descriptors {
class CPageFactory;
}

namespace Registration {

// Creators of the widget table ("Widget").
void RegisterWidgetCreators(Widgets::Descriptors::CPageFactory& factory);
// The widget properties: "Visible", "Enabled", "SkinningEnabled", "Alpha", "Color".
void RegisterWidgetProperties(CPropertiesRegister& properties);
// The descriptor properties of labels, buttons, bitmaps, images, clipped images, progress
// bars, time widgets, boxes and fill bars (each with the widget's own five); part of the widget properties.
void RegisterBasicWidgetProperties(CPropertiesRegister& properties);
// Everything above, on the factory and its register.
void RegisterPageCreators(Widgets::Descriptors::CPageFactory& factory);
// The career pages' views and data views. None is built yet: each comes with its rows.
void RegisterCareerPageCreators(Widgets::Descriptors::CPageFactory& factory);
// The menu flows' machines and states by class name ("MenuFSM", "OLMenuFSM", "DefaultState",
// "ProceedState", "ViewState"), then their descriptor properties, then the copies of a base class's
// properties into each derived class, each after everything its base receives.
void RegisterStateCreators(CFSMFactory& factory);

} // namespace Registration
