// What a script can reach by name: the stage ("_root") and the placed objects.
#pragma once

class CXR_ZPlacedObj;

class IXR_ZActionScriptInterface {
public:
    virtual ~IXR_ZActionScriptInterface() = default;
    // The object of that instance name below this one (exact comparison), or null.
    virtual IXR_ZActionScriptInterface* FindObjectByName(const char* name) = 0;
    // This object as a placed object (whose timeline a script may drive), or null.
    virtual CXR_ZPlacedObj* AsPlacedObject() { return nullptr; }
};
