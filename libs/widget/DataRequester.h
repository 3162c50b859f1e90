// What observes a data-view model: views, widgets' data properties and the decorators that
// convert values on their way. A requester remembers the models it observes, so that
// whichever of the two goes first, the other is left with nothing pointing at it.
#pragma once
#include <vector>

namespace ZUN {
class CXR_MetadataRegistryContext;
}

namespace Widgets::DataView {
class IModel;
}

class IDataRequester {
public:
    IDataRequester() = default;
    // Leaves every model it still observes.
    virtual ~IDataRequester();
    IDataRequester(const IDataRequester&) = delete;
    IDataRequester& operator=(const IDataRequester&) = delete;

    // The page's query context, from which views read values by path.
    virtual void BindDataRequesters(ZUN::CXR_MetadataRegistryContext* context) {}
    virtual void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) {}
    // A model this requester observes changed; true consumes the notice.
    virtual bool OnModelChanged(Widgets::DataView::IModel* model) = 0;

    // The models it observes, once for each time it was added.
    const std::vector<Widgets::DataView::IModel*>& GetObservedModels() const { return m_aObserved; }

private:
    friend class Widgets::DataView::IModel;
    std::vector<Widgets::DataView::IModel*> m_aObserved;
};
