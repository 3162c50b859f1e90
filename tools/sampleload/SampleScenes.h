// What the race draws of the sample, read from the built scene archives: the triangles of
// each stage's, the car's and the sky's scene against what the software renderer keeps up
// with, the test car's wheels where its driving records put them, and the layout objects of
// the stages built from their centre lines against their lines and grids.
#pragma once

// Prints each scene's triangles and the car's wheels; every fault is counted by SampleReport.
void ShowSceneBudgets();
void ShowCarWheels();
void ShowStageLayouts();
void ShowHeightMapGrounds();
