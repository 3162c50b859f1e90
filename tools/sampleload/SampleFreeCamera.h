// The free camera every world carries, as the game sets it up: bound to a started engine,
// it reads its action map from the installation's binary image inside an archive.
#pragma once

// Prints the maps found and the toggle's binding; every fault is counted by SampleReport.
void ShowFreeCamera();
