// Where the co-driver (and the HUD's pace-note strip) places the car for its calls: the
// stage distance moved by the player's timing offset. An early (negative) offset is eased in
// over the first metres after a start, so calls never lie before the start itself.
#pragma once

namespace PacenoteTiming {

// The offset actually used at stage distance d, given the distance of the last start.
float EffectiveOffset(float d, float startDistance, float offset);
// d minus the effective offset.
float Position(float d, float startDistance, float offset);

} // namespace PacenoteTiming
