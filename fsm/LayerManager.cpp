#include "fsm/LayerManager.h"

#include "fsm/MenuFSM.h"
#include "libs/genericlib/Memory.h"
#include "libs/plixplayer/Player.h"
#include "libs/widget/Model.h"
#include "libs/widget/PageFactory.h"

namespace Layers {

LayerManager::LayerManager() { Reset(); }

LayerManager::~LayerManager()
{
    m_subscription.Detach();
    if (m_pPageFactory) m_pPageFactory->SetDataViewSource(nullptr);
    for (auto& entry : m_dataViews) MemDeleteObject(entry.second);
}

void LayerManager::ServeDataViews(Widgets::Descriptors::CPageFactory& factory)
{
    m_pPageFactory = &factory;
    factory.SetDataViewSource(this);
}

Widgets::DataView::IModel* LayerManager::GetOrCreateDataView(const ZUN::CObjectId& classId)
{
    auto found = m_dataViews.find(classId.Get64());
    if (found != m_dataViews.end()) return found->second;
    Widgets::DataView::IModel* model = m_pPageFactory ? m_pPageFactory->CreateDataView(classId) : nullptr;
    if (model) m_dataViews.emplace(classId.Get64(), model);
    return model;
}

void LayerManager::Reset()
{
    m_subscription.Detach();
    m_pMachine = nullptr;
    m_iState = kStateIdle;
}

void LayerManager::ObserveMachine(MenuFSM* machine)
{
    m_subscription.Detach();
    m_pMachine = machine;
    if (machine) m_subscription.SetPublisher(&machine->GetPublisher());
}

void LayerManager::ForgetMachine(MenuFSM* machine)
{
    if (!machine || machine != m_pMachine) return;
    m_subscription.Detach();
    m_pMachine = nullptr;
}

bool LayerManager::CloseAllLayers()
{
    m_iState = kStateWaitingToOpen;
    return false;
}

void LayerManager::OnStateChanged(const char*, const char*, const FSMTagArray&, const FSMTagArray&)
{
    ++m_uiChanges;
    // The new state stands: the movies read the pads again.
    if (CXR_ZPlayer* player = CXR_ZPlayer::GetInstance()) player->ResumeAfterHold();
}

void LayerManager::OnStateReturned(const char*, const char*, const FSMTagArray&, const FSMTagArray&) { ++m_uiChanges; }

} // namespace Layers
