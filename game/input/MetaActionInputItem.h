// A button that runs a reflected action ("ActionName") when pressed, or when released with
// "DoActionOnUp": on the frame's target object when the context names one, otherwise on
// every object the "ObjectsQuery" path reaches.
#pragma once
#include "game/input/ImpulsiveInputItem.h"
#include "libs/genericlib/MetadataObjectList.h"
#include "libs/genericlib/MetadataPath.h"

namespace ZUN::Metadata {
class Action;
}

namespace Input {

class MetaActionInputItem : public ImpulsiveInputItem {
public:
    MetaActionInputItem() = default;
    MetaActionInputItem(const MetaActionInputItem&) = delete;
    MetaActionInputItem& operator=(const MetaActionInputItem&) = delete;

    const uint64_t* GetClassId() const override;
    // Binds as every item does, then compiles the query once.
    int BindActionMap(ZUN::CInputManager* inputManager) override;
    void OnPress(InputItemEvent* event) override;
    void OnRelease(InputItemEvent* event) override;

    bool IsQueryCompiled() const { return m_bQueryCompiled; }

    bool DoActionOnUp = false;
    ZUN::TString ObjectsQuery;
    ZUN::TString ActionName;

    ZUN_METADATA_DECLARE(MetaActionInputItem);

private:
    void RunAction(const InputItemEvent* event);

    MetadataPath m_oQuery;
    MetadataObjectList m_oResults;
    bool m_bQueryCompiled = false;
    const ZUN::Metadata::Action* m_pLastAction = nullptr;
};

} // namespace Input
