// The online manager's state, errors and events.
#include "libs/onlinelib/OnlineManagerBase.h"

#include "libs/network/NetMatchMakerBase.h"

namespace ONLINE {

void OnlineManagerBase::ReportError(int32_t code, int32_t subcode)
{
    ++m_uiErrors;
    if (m_iErrorCode != 0) return;
    m_iErrorCode = code;
    m_iErrorSubcode = subcode;
}

NET::BitStream* OnlineManagerBase::GetJoinReply()
{
    auto* mm = dynamic_cast<NET::NetMatchMakerBase*>(m_pMatchMaker);
    if (!mm || mm->GetJoinData().GetBitLength() == 0) return nullptr;
    return &mm->GetJoinData();
}

void OnlineManagerBase::ReleaseJoinReply()
{
    if (auto* mm = dynamic_cast<NET::NetMatchMakerBase*>(m_pMatchMaker)) mm->ReleaseJoinData();
}

} // namespace ONLINE
