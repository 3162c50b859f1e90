// A behaviour a widget owns: attached to its widget when the page starts, updated with it
// every frame, cleared before the widget goes. The race overprint's read-outs are such
// behaviours.
#pragma once
#include <cstdint>

#include "libs/genericlib/Metadata.h"

namespace UI {

class Widget;

class WidgetBehaviour {
public:
    WidgetBehaviour() = default;
    WidgetBehaviour(const WidgetBehaviour&) = delete;
    WidgetBehaviour& operator=(const WidgetBehaviour&) = delete;
    virtual ~WidgetBehaviour() = default;

    virtual uint64_t GetClassId() const = 0;
    // Two values the page hands down to its root widget's behaviours; ignored by default.
    virtual void Notify(int32_t first, int32_t second) {}
    virtual void SetWidget(Widget* widget) { m_pWidget = widget; }
    virtual void ClearWidget() { m_pWidget = nullptr; }
    // Seconds since the last update.
    virtual void Update(float dt) {}

    Widget* GetWidget() const { return m_pWidget; }

    ZUN_METADATA_DECLARE(WidgetBehaviour);

private:
    Widget* m_pWidget = nullptr;
};

} // namespace UI
