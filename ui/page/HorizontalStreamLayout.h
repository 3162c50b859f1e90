// A row: children left to right, their top edges level one border below the top; the
// container is as wide as the children, the gaps and two borders, as tall as the tallest
// child and two borders. "Center" is kept as written and changes nothing.
#pragma once
#include <cstdint>

#include "ui/page/StreamLayout.h"

namespace UI {

class HorizontalStreamLayout : public StreamLayout {
public:
    static uint64_t ClassId();
    uint64_t GetClassId() const override { return ClassId(); }
    void Arrange(Container& container) override;
    ZUN::GVector3 Measure(const Container& container) const override;
    // Border and gap; not Center.
    Layout* Clone() const override;

    bool Center = false;

    ZUN_METADATA_DECLARE(HorizontalStreamLayout);
};

} // namespace UI
