// What makes option-list models from their names ("OnOff", "Options_SpeedUnit"): the
// game's director publishes its factory at start, and switches and pages take it from
// there.
#pragma once

class PTK_ListModel;

class IModelFactory {
public:
    virtual ~IModelFactory() = default;
    // A new model the caller owns (released through IObject::Release); null only when
    // nothing could be allocated.
    virtual PTK_ListModel* CreateModel(const char* name) = 0;
};

// The published factory; null until the director set it (or when its creation failed).
IModelFactory* GetModelFactory();
void SetModelFactory(IModelFactory* factory);
