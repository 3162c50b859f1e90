// The page factory's rows for the classes built so far: the creator of each class under
// its short name, and each class's descriptor properties with their defaults. The game
// director calls these once at start-up, before any descriptor list is read; each class
// that joins the toolkit adds its rows here.
#pragma once
#include <vector>

class CFSMFactory;
class CPropertiesRegister;

namespace Widgets::Descriptors {
class CPageFactory;
}

namespace Registration {

// Creators of the view, plug-in and widget tables ("View", "Plugin", "Widget" and the basic
// widgets: labels, buttons, bitmaps, images, clipped images, progress bars, time widgets,
// boxes and fill bars).
void RegisterWidgetCreators(Widgets::Descriptors::CPageFactory& factory);
// The view's eighteen properties ("FlashFile" ... "EventNotification").
void RegisterViewProperties(CPropertiesRegister& properties);
// The plug-in's: "Visible", "SaveData".
void RegisterPluginProperties(CPropertiesRegister& properties);
// The widget properties: "Visible", "Enabled", "SkinningEnabled", "Alpha", "Color".
void RegisterWidgetProperties(CPropertiesRegister& properties);

// One step of the page classes' property registrations: a class's own rows (`own` set), or
// a copy of everything `base` holds into `cls`.
struct PagePropertyStep {
    const char* cls;
    void (*own)(CPropertiesRegister& properties);
    const char* base;
};
// The steps in the order they run: every copy after all its base receives, no class
// receiving a name it registers itself, no copy from a base without properties.
const std::vector<PagePropertyStep>& GetPagePropertySteps();
// Runs the steps in order.
void RegisterPageProperties(CPropertiesRegister& properties);
// Creators and properties, on the factory and its register.
void RegisterPageCreators(Widgets::Descriptors::CPageFactory& factory);
// The career pages' views and data views: the page-factory rows the career libraries added
// when they were loaded (CareerPageRows.h), in the order added.
void RegisterCareerPageCreators(Widgets::Descriptors::CPageFactory& factory);
// The menu flows' machines and states by class name ("MenuFSM", "OLMenuFSM", "DefaultState",
// "ProceedState", "ViewState", "LayeredViewState"), then their descriptor properties, then the copies of a base class's
// properties into each derived class, each after everything its base receives.
void RegisterStateCreators(CFSMFactory& factory);

} // namespace Registration
