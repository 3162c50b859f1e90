// Draws a list of 3D objects with one fixed set of render states: what the particle
// sections of the render library draw their emitters with.
#pragma once

namespace ZUN {
class CCamera;
class CObject3d;
class CRenderDevice;
template <typename T>
class TManager;
} // namespace ZUN

// Every non-null object draws itself in list order, each with a fresh state context of
// its own inside one outer context that sets blending (by source alpha, added) and writes
// all colour channels. Nothing happens for an empty list.
void RenderObjectList(ZUN::CRenderDevice* device, ZUN::CCamera* camera, const ZUN::TManager<ZUN::CObject3d>& objects);
