// Fades an object's effect materials towards black: the menu scenes darken the car and the
// room with it between pages.
#pragma once

namespace ZUN {
class CObject3d;
}

// Every effect material of the object's meshes gets `value` in its black-fade parameters
// (those it declares); other materials, and an object without meshes, are left alone.
void SetBlackFade(ZUN::CObject3d* object, float value);
