// Whoever hears a dialog's final answer: the asker's response object, or a dialog's close
// listener. It sits below the toolkit so that every layer that asks the player something can
// name it.
#pragma once
#include "libs/genericlib/ObjectId.h"
#include "platform/engine/Variant.h"

namespace Widgets {

class IDialogResponseListener {
public:
    virtual ~IDialogResponseListener() = default;
    virtual void SetResponse(const ZUN::CObjectId& id, const ZUN::GVariant& value) = 0;
};

} // namespace Widgets
