// The career's page classes as the menu flows and the page factory make them: the career's
// libraries sit above the game flow, which cannot name their classes, so each adds its rows
// here when it is loaded and the director runs them with the career's registrations at
// start-up (the controllers first, then the views and data views).
#pragma once
#include <cstddef>

class CFSMFactory;

namespace Widgets::Descriptors {
class CPageFactory;
}

namespace Registration {

// Files a career library's page-controller creators with the flows' factory.
using CareerControllerRows = void (*)(CFSMFactory& factory);

// Keeps the rows for RegisterCareerControllerCreators; the same rows added again are kept
// once. Null rows are refused (false).
bool AddCareerControllerRows(CareerControllerRows rows);
// Runs every kept row, in the order they were added.
void RegisterCareerControllerCreators(CFSMFactory& factory);
size_t GetCareerControllerRowCount();

// Files a career library's view and data-view creators (and their descriptor properties)
// with the page factory.
using CareerPageFactoryRows = void (*)(Widgets::Descriptors::CPageFactory& factory);

// Kept like the controller rows: once each, null refused (false). Run by
// RegisterCareerPageCreators (PageCreatorRows.h) in the order added.
bool AddCareerPageFactoryRows(CareerPageFactoryRows rows);
size_t GetCareerPageFactoryRowCount();

} // namespace Registration
