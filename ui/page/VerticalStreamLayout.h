// A column: children top to bottom, their left edges one border in; the container is as
// tall as the children, the gaps and two borders, as wide as the widest child and two
// borders. "Center" is kept as written and changes nothing.
#pragma once
#include <cstdint>

#include "ui/page/StreamLayout.h"

namespace UI {

class VerticalStreamLayout : public StreamLayout {
public:
    static uint64_t ClassId();
    uint64_t GetClassId() const override { return ClassId(); }
    void Arrange(Container& container) override;
    ZUN::GVector3 Measure(const Container& container) const override;
    // Border and gap; not Center.
    Layout* Clone() const override;

    bool Center = false;

    ZUN_METADATA_DECLARE(VerticalStreamLayout);
};

} // namespace UI
