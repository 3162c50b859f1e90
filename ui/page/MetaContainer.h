// A container that makes one child per result of its query: a clone of its template, or a
// text widget showing the result, each bound with the result published under the iterator
// name (a row of a standings page per driver).
#pragma once
#include <cstdint>

#include "platform/engine/String.h"
#include "ui/page/Container.h"
#include "ui/page/Query.h"

namespace UI {

class MetaContainer : public Container {
public:
    MetaContainer() = default;
    // The template belongs to the container.
    ~MetaContainer() override;

    static uint64_t ClassId();
    uint64_t GetClassId() const override { return ClassId(); }
    // The iterator name and the query's source, then the container's part (not the template).
    Widget* Clone(Widget* target = nullptr) const override;
    // The children are made again from the query's results, then measured.
    void Bind(ZUN::CXR_MetadataRegistryContext* context) override;

    ZUN::TString Iterator;
    Query QueryObject;
    Widget* Template = nullptr;

    ZUN_METADATA_DECLARE(MetaContainer);
};

} // namespace UI
