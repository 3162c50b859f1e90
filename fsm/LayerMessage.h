// A message one page controller sends the pages of the other layers: its sender's class,
// the page it is meant for (the id of "*": every other page), what it says and, optionally,
// a registry context and a name to go with it.
#pragma once
#include "libs/genericlib/ObjectId.h"

namespace ZUN {
class CXR_MetadataRegistryContext;
}

struct LayerMessage {
    ZUN::CObjectId sender;  // the class id of the sending controller
    ZUN::CObjectId target;  // a page name's id, or kBroadcast
    ZUN::CObjectId message;
    ZUN::CXR_MetadataRegistryContext* registry = nullptr;
    const char* name = nullptr;

    static constexpr ZUN::CObjectId kBroadcast{"*"};
};

class LayerMessageObserver {
public:
    virtual ~LayerMessageObserver() = default;
    virtual void OnLayerMessage(const LayerMessage& message) = 0;
};
