// The packages of a one-page view state: its page and controller, learnt from the layer
// manager as they are made (or, for a page kept from the previous state, when they are
// handed to the state), read their packages before the controller is activated and fill
// them when the state is left.
#pragma once
#include "fsm/LayerRequest.h"
#include "fsm/StateDataPackageHandler.h"

class ViewStateDataPackageHandler : public StateDataPackageHandler, public Layers::IEnterLayeredStateListener {
public:
    void Reset() override;
    void SetInputForReading(ZUN::Metadata::DataPackageClass* package) override { m_pInputToRead = package; }
    void SetInternalForReading(ZUN::Metadata::DataPackageClass* package) override { m_pInternalToRead = package; }

    void OnPageCreated(Widgets::View* page) override { m_pPage = page; }
    void OnControllerCreated(ViewController* controller) override { m_pController = controller; }
    // Reads the internal package (controller, then page), then the input package.
    void OnEnterLayeredState(Widgets::View* page, ViewController* controller) override;

    ViewController* GetController() const { return m_pController; }
    Widgets::View* GetPage() const { return m_pPage; }

protected:
    void DeclareOutputPackage(DataPackageBuilder& builder) override;
    void FillOutputPackage(DataPackage& package) override;
    void DeclareInternalPackage(DataPackageBuilder& builder) override;
    void FillInternalPackage(DataPackage& package) override;

private:
    ViewController* m_pController = nullptr;
    Widgets::View* m_pPage = nullptr;
    ZUN::Metadata::DataPackageClass* m_pInputToRead = nullptr;
    ZUN::Metadata::DataPackageClass* m_pInternalToRead = nullptr;
};
