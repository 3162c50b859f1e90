// The join-time address resolution.
#include "libs/network/service/GS_NatNegotiator.h"

#include "libs/network/match/GS_NetHost.h"
#include "libs/network/match/ListedServerRecord.h"
#include "libs/network/service/GS_System.h"

namespace NET {

void CGS_NatNegotiator::Start(const CGS_NetHost* host, int32_t gameSocket)
{
    m_iState = kResolving;
    m_iSocket = gameSocket;
    m_pHost = host;
    m_iError = kNoError;
}

bool CGS_NatNegotiator::Update()
{
    if (m_iState != kResolving) return false;
    const auto* record = m_pHost ? dynamic_cast<const ListedServerRecord*>(m_pHost->GetServer()) : nullptr;
    // This machine's public address as the service saw it with the host list the match came
    // in; before any, the loopback address every machine on a local service has.
    const GameSpy::CGS_System* system = GameSpy::CGS_System::GetInstance();
    const uint32_t ownPublic = system && system->GetPublicAddress() ? system->GetPublicAddress() : kServicePublicIp;
    if (record && record->HasPrivateAddress() && record->GetPublicIp() == ownPublic && record->GetPrivateIp()) {
        m_oAddress = UGNetAddress(record->GetPrivateIp(), record->GetPrivatePort());
        m_iState = kSucceeded;
    } else if (record && record->GetPublicIp() &&
               (!record->HasPrivateAddress() || record->GetPrivateIp() == record->GetPublicIp())) {
        // A host whose own address is the one the service sees has no router translating
        // it: it takes direct connections there.
        m_oAddress = UGNetAddress(record->GetPublicIp(), record->GetPublicPort());
        m_iState = kSucceeded;
    } else {
        // A negotiation through the kit: the local service has none.
        m_iError = kKitFailure;
        m_iState = kFailed;
    }
    return false;
}

void CGS_NatNegotiator::Reset()
{
    m_pHost = nullptr;
    m_iState = kIdle;
    m_iError = kNoError;
    m_iSocket = -1;
}

} // namespace NET
