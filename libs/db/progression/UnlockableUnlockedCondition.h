// Holds once another unlockable of the same manager is unlocked: chains of achievements.
#pragma once

#include "libs/db/progression/Condition.h"
#include "libs/genericlib/ObjectId.h"

namespace dblib {

class UnlockableUnlockedCondition : public Condition {
public:
    bool Evaluate(InfoList* info) override;
    void LoadFromXml(const CXR_XmlElement* element, LoadContext& context) override;
    void SetManager(UnlockableMng* manager) override { m_pManager = manager; }
    const ZUN::CObjectId& GetTargetId() const { return m_oTargetId; }

private:
    ZUN::CObjectId m_oTargetId;
    UnlockableMng* m_pManager = nullptr;
};

} // namespace dblib
