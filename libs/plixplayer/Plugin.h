// A plug-in of a movie's view: a piece of page behaviour bound to the movie's objects.
// Here the least its bindings call: the named objects offered to it.
#pragma once

class CXR_ZPlacedObj;

class CXR_ZPlugin {
public:
    virtual ~CXR_ZPlugin() = default;
    // A named object was placed below the plug-in's binding; true when the plug-in took it.
    virtual bool OnObjectEvent(CXR_ZPlacedObj* object) { return false; }
};
