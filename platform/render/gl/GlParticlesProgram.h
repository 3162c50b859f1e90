// The programs that draw particles (RecordParticles): each particle a square facing the
// camera, turned about the line of sight, a soft round puff of its colour blended over the
// target by its cover.
#pragma once

namespace ZUN {

// Per instance: attribute 0 the centre in the world and the turn (radians), 1 the width and
// height, 2 the colour with its cover. Uniforms: View and Projection (as the device keeps
// them: a row of the position times the matrix). Ends through the engine's vertex epilogue.
extern const char kParticlesVertex[];
// The puff: full cover at its middle, none at its edge.
extern const char kParticlesFragment[];

} // namespace ZUN
