// The plain scene kind ("Default" in the world XML).
#pragma once
#include "libs/renderlib/scene/WorldScene.h"
#include "libs/renderlib/sections/ClassIds.h"

namespace RenderLib {

class CDefaultWorldScene : public CWorldScene {
public:
    uint32_t GetClassId() const override { return kSceneDefault; }
};

} // namespace RenderLib
