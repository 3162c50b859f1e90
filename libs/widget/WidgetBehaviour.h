// A behaviour a widget carries: attached to one widget, updated with the UI, detached when
// the widget goes. The race overprint's read-outs are such behaviours.
#pragma once
#include <cstdint>

#include "libs/genericlib/Metadata.h"

namespace Widgets {
class Widget;
}

namespace UI {

using Widgets::Widget;

class WidgetBehaviour {
public:
    WidgetBehaviour() = default;
    WidgetBehaviour(const WidgetBehaviour&) = delete;
    WidgetBehaviour& operator=(const WidgetBehaviour&) = delete;
    virtual ~WidgetBehaviour() = default;

    virtual uint64_t GetClassId() const = 0;
    virtual void AttachToWidget(Widget* widget) { m_pWidget = widget; }
    virtual void Detach() { m_pWidget = nullptr; }
    // Seconds since the last update.
    virtual void Update(float elapsed) {}

    Widget* GetWidget() const { return m_pWidget; }

    ZUN_METADATA_DECLARE(WidgetBehaviour);

private:
    Widget* m_pWidget = nullptr;
};

} // namespace UI
