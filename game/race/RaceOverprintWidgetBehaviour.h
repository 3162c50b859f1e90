// A race overprint read-out bound to a race object: the first object its target path
// (`TargetName`) reaches in the named-object registry, looked up until one is found.
#pragma once
#include "game/race/RaceOverprintTarget.h"
#include "ui/page/WidgetBehaviour.h"

class RaceOverprintWidgetBehaviour : public UI::WidgetBehaviour {
public:
    static uint64_t ClassId();
    uint64_t GetClassId() const override { return ClassId(); }
    // Keeps the widget and takes `TargetName` as the path to resolve.
    void SetWidget(UI::Widget* widget) override;
    // Looks for the target at each update until found.
    void Update(float elapsed) override;
    // The toolkit's input hook: a read-out takes no input.
    virtual bool OnInput(int) { return false; }

    void SetTargetName(const char* name);
    const ZUN::TString& GetTargetName() const { return TargetName; }
    void* GetTarget() const { return m_oTarget.Get(); }
    const ZUN::Metadata::Class* GetTargetClass() const { return m_oTarget.GetClass(); }

    ZUN::TString TargetName = RaceOverprintTarget::kDefaultName;
    ZUN_METADATA_DECLARE(RaceOverprintWidgetBehaviour);

private:
    RaceOverprintTarget m_oTarget;
};
