// A race overprint page's behaviour bound to a race object, found the way the read-outs
// find theirs: the first object its target path (`TargetName`) reaches in the named-object
// registry, looked up at each update until one is found.
#pragma once
#include "game/race/RaceOverprintTarget.h"
#include "ui/page/PageBehaviour.h"

class RaceOverprintPageBehaviour : public UI::PageBehaviour {
public:
    static uint64_t ClassId();
    uint64_t GetClassId() const override { return ClassId(); }
    // Keeps the page and takes `TargetName` as the path to resolve.
    void SetPage(UI::Page* page) override;
    void Update(float elapsed) override;

    void* GetTarget() const { return m_oTarget.Get(); }
    const ZUN::Metadata::Class* GetTargetClass() const { return m_oTarget.GetClass(); }
    const RaceOverprintTarget& GetTargetQuery() const { return m_oTarget; }

    ZUN::TString TargetName = RaceOverprintTarget::kDefaultName;
    ZUN_METADATA_DECLARE(RaceOverprintPageBehaviour);

protected:
    void ResolveTarget() { m_oTarget.Resolve(); }

private:
    RaceOverprintTarget m_oTarget;
};
