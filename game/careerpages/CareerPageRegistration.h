// Makes the career's pages creatable by class name: the page controllers with the menu
// flows' factory, the views (with a copy of the base view's descriptor properties each) and
// the data views with the page factory. The library adds both as career rows when it is
// loaded; the game director runs them once at start-up.
#pragma once

class CFSMFactory;

namespace Widgets::Descriptors {
class CPageFactory;
}

class CareerPageRegistration {
public:
    // The career page controllers built so far.
    static void RegisterControllers(CFSMFactory& factory);
    // The six career views, the copy of "View"'s properties into each (in the same order;
    // nothing is copied while "View" has none), then the career data views built so far.
    static void RegisterViews(Widgets::Descriptors::CPageFactory& factory);
};
