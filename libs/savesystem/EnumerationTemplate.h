// What a listing asks of a template: make the item of the next slot, bind it to the slot's
// targets, mark what was found and hand the item over.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "libs/savesystem/EResult.h"

namespace SaveSystem {

class BaseTarget;

class EnumerationTemplate {
public:
    virtual ~EnumerationTemplate() = default;
    virtual EResult CreateObject() = 0;
    virtual EResult ReleaseObject() = 0;
    virtual EResult Publish() = 0;
    virtual void MarkLoaded() = 0;
    virtual void MarkCorrupted() = 0;
    virtual void SetInstance(std::shared_ptr<const std::string> name) = 0;
    virtual void SetSlot(int32_t slot) = 0;
    virtual void MarkMissing() = 0;
    virtual EResult Bind(BaseTarget* target) = 0;
};

} // namespace SaveSystem
