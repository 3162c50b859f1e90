// The packages of a layered view state: every controller of its layers (in position order,
// then the main controller) declares into the same package before its storage is made
// once, then each fills its own members; each page and controller reads the packages as
// the layer manager activates it.
#pragma once
#include "fsm/LayerRequest.h"
#include "fsm/StateDataPackageHandler.h"

class LayeredViewStateDataPackageHandler : public StateDataPackageHandler,
                                           public Layers::IEnterLayeredStateListener {
public:
    void Reset() override;
    void SetInputForReading(ZUN::Metadata::DataPackageClass* package) override { m_pInputToRead = package; }
    void SetInternalForReading(ZUN::Metadata::DataPackageClass* package) override { m_pInternalToRead = package; }
    // The state's layers, given when it prepares them.
    void SetLayers(const Layers::LayerSet* layers) { m_pLayers = layers; }

    void OnEnterLayeredState(Widgets::View* page, ViewController* controller) override;

protected:
    void DeclareOutputPackage(DataPackageBuilder& builder) override;
    void FillOutputPackage(DataPackage& package) override;
    void DeclareInternalPackage(DataPackageBuilder& builder) override;
    void FillInternalPackage(DataPackage& package) override;

private:
    const Layers::LayerSet* m_pLayers = nullptr;
    ZUN::Metadata::DataPackageClass* m_pInputToRead = nullptr;
    ZUN::Metadata::DataPackageClass* m_pInternalToRead = nullptr;
};
