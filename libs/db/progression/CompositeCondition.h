// A condition made of child conditions, read in file order.
#pragma once

#include "libs/db/progression/Condition.h"

namespace dblib {

class CompositeCondition : public Condition {
public:
    ~CompositeCondition() override;
    void LoadFromXml(const CXR_XmlElement* element, LoadContext& context) override;
    void SetManager(UnlockableMng* manager) override;
    void Reset() override;

    size_t GetChildCount() const { return m_children.Count(); }
    Condition* GetChildAt(size_t index) const { return m_children[index]; }
    bool GetFillInfo() const { return m_bFillInfo; }

protected:
    bool m_bFillInfo = false;
    ZUN::CGrowableArray<Condition*> m_children; // owned
};

} // namespace dblib
