// The data properties of a view or plug-in: requesters filed by property-name id, through
// which a data-view model pushes values into the object once a descriptor binds them.
#pragma once
#include <memory>
#include <vector>

#include "libs/genericlib/ObjectId.h"
#include "libs/widget/DataRequester.h"
#include "libs/widget/DataRequesterDecorator.h"

namespace Widgets::DataView {

class DataPropertyTable {
public:
    // Keeps the first requester registered under an id.
    void Add(const ZUN::CObjectId& property, std::unique_ptr<IDataRequester> requester);
    IDataRequester* Find(const ZUN::CObjectId& property) const;
    // The property's requester (wrapped in the decorator when one is given, which then
    // replaces it) observes the model. False, and nothing bound, for an unregistered
    // property; a null model binds nothing but keeps the decorator.
    bool Bind(std::unique_ptr<DataRequesterDecorator> decorator, const ZUN::CObjectId& property, IModel* model);
    size_t Count() const { return m_aEntries.size(); }

private:
    struct Entry {
        ZUN::CObjectId key;
        std::unique_ptr<IDataRequester> requester;
    };
    size_t LowerBound(const ZUN::CObjectId& id) const;

    std::vector<Entry> m_aEntries; // sorted by id
};

} // namespace Widgets::DataView
