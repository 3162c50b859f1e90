// The sample installation's test stage as a race loads it: the collision materials and
// their groups from their binary images, the stage's ground (".adj") and its centre line
// (".buf"), then a wheel and race progress followed along the road; and the physics data
// every race world shares.
#pragma once

// Prints what was loaded; every fault is counted by SampleReport.
void ShowMaterials();
void ShowTestStage();
void ShowPhysicsData();
