// The root of the templates that make one item per listed slot and read its header into it;
// finished items go to the owner's list.
#pragma once
#include <memory>

#include "libs/savesystem/EnumerationTemplate.h"
#include "libs/savesystem/SelectableObj.h"

namespace SaveSystem {

class SelectableList;

class BaseObjTemplateBinder : public EnumerationTemplate {
public:
    void SetOwner(SelectableList* owner) { m_pOwner = owner; }
    SelectableObj* GetCurrentObject() const { return m_pCurrent.get(); }

    // Hands the current item to the owner's list and forgets it (dropped without an owner).
    EResult Publish() override;
    void MarkLoaded() override { SetState(SelectableObj::kStateLoaded); }
    void MarkCorrupted() override { SetState(SelectableObj::kStateCorrupted); }
    void MarkMissing() override { SetState(SelectableObj::kStateMissing); }
    void SetInstance(std::shared_ptr<const std::string> name) override;
    void SetSlot(int32_t slot) override;

protected:
    std::unique_ptr<SelectableObj> m_pCurrent;

private:
    void SetState(SelectableObj::State state);

    SelectableList* m_pOwner = nullptr;
};

} // namespace SaveSystem
