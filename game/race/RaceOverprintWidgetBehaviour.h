// A race overprint read-out bound to a race object: the first object its target path
// (`TargetName`) reaches in the named-object registry, looked up until one is found.
#pragma once
#include "libs/genericlib/MetadataPath.h"
#include "libs/widget/WidgetBehaviour.h"
#include "platform/engine/String.h"

class RaceOverprintWidgetBehaviour : public UI::WidgetBehaviour {
public:
    // Compiles the path once, then looks for the target at each update until found.
    void Update(float elapsed) override;

    void SetTargetName(const char* name);
    const ZUN::TString& GetTargetName() const { return TargetName; }
    void* GetTarget() const { return m_pTarget; }
    const ZUN::Metadata::Class* GetTargetClass() const { return m_pTargetClass; }

    ZUN::TString TargetName;

private:
    MetadataPath m_Path;
    bool m_bCompiled = false;
    void* m_pTarget = nullptr;
    const ZUN::Metadata::Class* m_pTargetClass = nullptr;
};
