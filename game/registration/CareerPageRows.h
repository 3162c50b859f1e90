// The career's page controllers as the menu flows make them: the career's libraries sit
// above the game flow, which cannot name their classes, so each adds its rows here when it
// is loaded and the director runs them with the career's registrations at start-up.
#pragma once
#include <cstddef>

class CFSMFactory;

namespace Registration {

// Files a career library's page-controller creators with the flows' factory.
using CareerControllerRows = void (*)(CFSMFactory& factory);

// Keeps the rows for RegisterCareerControllerCreators; the same rows added again are kept
// once. Null rows are refused (false).
bool AddCareerControllerRows(CareerControllerRows rows);
// Runs every kept row, in the order they were added.
void RegisterCareerControllerCreators(CFSMFactory& factory);
size_t GetCareerControllerRowCount();

} // namespace Registration
