// How a container places its children and how big it becomes. Written in a page document
// under a container's "Layout" member; a container without one uses the default layout.
#pragma once
#include <cstdint>

#include "libs/genericlib/Metadata.h"
#include "platform/engine/Math.h"

namespace UI {

class Container;

class Layout {
public:
    Layout() = default;
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;
    virtual ~Layout() = default;

    static uint64_t ClassId();
    virtual uint64_t GetClassId() const { return ClassId(); }
    virtual void Arrange(Container& container) = 0;
    // The container's size from its children's current sizes.
    virtual ZUN::GVector3 Measure(const Container& container) const = 0;
    // A new layout with the same settings (the caller owns it), or null.
    virtual Layout* Clone() const = 0;

    ZUN_METADATA_DECLARE(Layout);
};

} // namespace UI
