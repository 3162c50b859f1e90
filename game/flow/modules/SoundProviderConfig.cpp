#include "game/flow/modules/SoundProviderConfig.h"

void SoundProviderConfig::ApplyProviderValue()
{
    if (m_pRace) m_pRace->SetProviderValue(m_iProvider);
}

void SoundProviderConfig::ApplyStartOrder()
{
    if (!m_pRace || (m_startOrder.position < 1 && m_startOrder.kind == -1)) return;
    m_startOrder.active = true;
    m_pRace->SetStartOrder(m_startOrder.active, m_startOrder.position, m_startOrder.kind);
    m_startOrder = StartOrderEntry();
}

void SoundProviderConfig::ApplyContainer()
{
    if (!m_pRace || (m_container.position <= 0 && !m_container.flag)) return;
    m_container.active = true;
    m_pRace->SetContainer(m_container.flag, m_container.active, m_container.position);
    m_container = ContainerEntry();
}

void SoundProviderConfig::SetStartOrder(bool byIndex, int32_t index)
{
    m_startOrder.kind = -1;
    m_startOrder.position = 0;
    if (byIndex) m_startOrder.position = index + 1;
    else m_startOrder.kind = 4;
}
