// The sample page built from its descriptors: the page factory reads
// "Data\UI\DescriptorList.xml" with the game's class rows, builds the page "Sample" on the UI
// movie player, plays it to its stop and lists its views and widgets with the movie objects
// they bound.
#pragma once
void ShowSamplePages();
