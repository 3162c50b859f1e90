// Names an event; always holds (the unlockable's context already chose the event).
#pragma once

#include "libs/db/progression/Condition.h"
#include "libs/genericlib/ObjectId.h"

namespace dblib {

class EventCondition : public Condition {
public:
    bool Evaluate(InfoList* info) override { return true; }
    void LoadFromXml(const CXR_XmlElement* element, LoadContext& context) override;
    const ZUN::CObjectId& GetEventId() const { return m_oEventId; }

private:
    ZUN::CObjectId m_oEventId;
};

} // namespace dblib
