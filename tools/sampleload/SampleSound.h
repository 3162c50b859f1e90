// The sample installation's sound as the game starts it: the audio manager on the recording
// sound device with the jukebox and its albums, and the sample's sound library with a sound
// of each template played for a moment; the game sound manager with the sample car's sound
// component set up through the binding and played for a frame.
#pragma once

// Prints what was loaded; every fault is counted by SampleReport.
void ShowSound();
