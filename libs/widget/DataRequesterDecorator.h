// A requester that stands between a model and another requester: it converts the changed
// model (negates a flag, turns a number into a text) and hands the result on. It owns the
// requester it wraps.
#pragma once
#include <memory>

#include "libs/widget/DataRequester.h"

namespace Widgets::DataView {

class IModel;

class DataRequesterDecorator : public IDataRequester {
public:
    bool OnModelChanged(IModel* model) override { return Convert(model); }
    // Hands the model on unchanged; subclasses convert it first.
    virtual bool Convert(IModel* model) { return ForwardToInner(model); }
    // The wrapped requester's answer; false without one.
    virtual bool ForwardToInner(IModel* model);

    void SetInner(std::unique_ptr<IDataRequester> inner) { m_pInner = std::move(inner); }
    IDataRequester* GetInner() const { return m_pInner.get(); }

private:
    std::unique_ptr<IDataRequester> m_pInner;
};

} // namespace Widgets::DataView
