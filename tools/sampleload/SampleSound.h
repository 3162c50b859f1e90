// The sample installation's sound as the game starts it: the audio manager on the recording
// sound device with the jukebox and its albums, and the sample's sound library with a sound
// of each template played for a moment.
#pragma once

// Prints what was loaded; every fault is counted by SampleReport.
void ShowSound();
