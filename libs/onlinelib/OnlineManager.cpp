// The game's online manager: error policy, its session, content masks and start-up.
#include "libs/onlinelib/OnlineManager.h"

#include "libs/db/CheatManager.h"
#include "libs/db/DataContent.h"
#include "libs/db/Queries.h"
#include "libs/onlinelib/LoginModule.h"

#include "libs/genericlib/PerformanceClock.h"
#include "libs/network/base/NetAttribute.h"
#include "libs/network/base/NetworkMemoryPool.h"
#include "libs/network/match/GS_NetMatchMaker.h"
#include "libs/network/match/INetMatchMaker.h"
#include "libs/network/messages/MessageDispatcher.h"
#include "libs/onlinelib/LoginModule.h"
#include "libs/onlinelib/ISteppedFlow.h"
#include "libs/onlinelib/OnlineSearchManager.h"
#include "libs/onlinelib/OnlineSessionBase.h"
#include "libs/onlinelib/OnlineTrackKeys.h"
#include "libs/onlinelib/StatisticsDescription.h"
#include "libs/savesystem/ContentHelper.h"
#include "libs/voice/GS_NetVoice.h"

namespace ONLINE {

// Managed by CreateOnlineManager and DestroyOnlineManager, and set only at the end of start-up.
CXR_OnlineManager* CXR_OnlineManager::s_pInstance = nullptr;
// The manager constructed last. It is already set while CreateOnlineManager is still loading its
// tables, when s_pInstance is not.
CXR_OnlineManager* CXR_OnlineManager::s_pCurrent = nullptr;
uint8_t CXR_OnlineManager::s_uiShortStatsFormat = 0;
// When set, it builds the session in place of a plain OnlineSessionBase.
CXR_OnlineManager::SessionFactory CXR_OnlineManager::s_fSessionFactory;

namespace {

// Performance-counter microseconds folded to 32 bits: the low half XOR the high half.
uint32_t SeedFromClock()
{
    const uint64_t us = PerformanceClock::NowMicroseconds();
    // For example 0x0000000100000005 gives 5 XOR 1, which is 4.
    return uint32_t(us) ^ uint32_t(us >> 32);
}

} // namespace

CXR_OnlineManager::CXR_OnlineManager(NET::INetMatchMaker* matchMaker) : OnlineManagerBase(matchMaker)
{
    CreateVoice();
    InitialiseMatchMaker();
    m_pSearchManager = std::make_unique<CXR_OnlineSearchManager>(matchMaker, this);
    if (auto* mm = dynamic_cast<NET::NetMatchMakerBase*>(GetMatchMaker())) mm->SetVoiceFlagA(true);
    s_uiShortStatsFormat = kShortStatsFormat;
    s_pCurrent = this;
    m_uiOnlineSeed = SeedFromClock();
}

CXR_OnlineManager::~CXR_OnlineManager()
{
    // The cheat callbacks capture this, so they are withdrawn before anything is torn down.
    RegisterCheats(nullptr);
    if (s_pCurrent == this) s_pCurrent = nullptr;
    // The session is the game's: it goes while the manager is still whole.
    DestroySession();
    DestroyVoice();
    // The module leaves the list while m_pLoginModule still owns it; the member itself is freed
    // only after this body.
    if (m_pLoginModule) RemoveModule(m_pLoginModule.get());
}

void CXR_OnlineManager::RegisterCheats(CheatManager* cheats)
{
    // The previous cheat manager loses both entries first, so passing null only unregisters and
    // passing another manager moves them there.
    if (m_pCheats) {
        m_pCheats->Unregister(kCheatWinLotsOfRaces);
        m_pCheats->Unregister(kCheatGainOneLevel);
    }
    m_pCheats = cheats;
    if (!cheats) return;
    cheats->Register(CheatAction(
        kCheatWinLotsOfRaces, "CHEAT_ONLINE_WIN_LOTS_OF_RACES", [this](int32_t) { SetWinLotsOfRaces(true); },
        [this](int32_t) { SetWinLotsOfRaces(false); }, 0));
    // Switching this cheat on and switching it off both gain a level.
    cheats->Register(CheatAction(
        kCheatGainOneLevel, "ONLINE_GAIN_ONE_LEVEL", [this](int32_t) { GainOneLevel(); },
        [this](int32_t) { GainOneLevel(); }, 0));
}

void CXR_OnlineManager::CreateVoice()
{
    auto* mm = dynamic_cast<NET::NetMatchMakerBase*>(GetMatchMaker());
    if (!mm) return;
    auto voice = std::make_unique<NET::CGS_NetVoice>();
    // The voice chat's two player notices reach the menus as the match maker's.
    const auto talking = [](void* self, NET::CGS_NetPlayer* p) { static_cast<CXR_OnlineManager*>(self)->OnVoicePlayerA(p); };
    const auto state = [](void* self, NET::CGS_NetPlayer* p) { static_cast<CXR_OnlineManager*>(self)->OnVoicePlayerB(p); };
    // The lambdas capture nothing, so they can be passed as plain function pointers, and this
    // comes back to them as self. If Init fails, the local voice is dropped and m_pVoice stays
    // empty, which DestroyVoice accepts.
    if (!voice->Init(mm, talking, state, this)) return;
    m_pVoice = std::move(voice);
    mm->SetVoice(m_pVoice.get());
}

void CXR_OnlineManager::DestroyVoice()
{
    if (!m_pVoice) return;
    // The match maker gives up its raw pointer before the voice is shut down and freed.
    if (auto* mm = dynamic_cast<NET::NetMatchMakerBase*>(GetMatchMaker())) mm->SetVoice(nullptr);
    m_pVoice->Shutdown();
    m_pVoice.reset();
}

// Decides whether an error is kept. While m_bIgnoreAbandon is set, codes 42 and 43 stop here and
// the session does not hear of them. Otherwise 42, 43 and 46 are passed to the session, even when
// the next test then rejects the error. An accepted code 44 sets m_bFirstFailure, which rejects
// every later error until it is cleared, as Reset does.
bool CXR_OnlineManager::AcceptError(int32_t code, int32_t subcode)
{
    const bool abandon = code == kOnlineErrorSessionFailed || code == kOnlineErrorAbandoned;
    if (m_bIgnoreAbandon && abandon) return false;
    if ((code == kOnlineErrorSessionFailed || code == kOnlineErrorConnectionLost || code == kOnlineErrorAbandoned) &&
        GetSession())
        GetSession()->OnManagerFailure(code, subcode);
    if (m_bFirstFailure) return false;
    if (code == kOnlineErrorMatchMaking) m_bFirstFailure = true;
    return true;
}

void CXR_OnlineManager::TellError(int32_t code, int32_t)
{
    // Codes 38 and up each own a bit (the shift wraps at 32).
    const uint32_t bit = (1u << (uint32_t(code - 38) % 32u)) & m_uiErrorMask;
    // With bit 8 in the mask, code 46 gives 1 << 8 and is only stored for FrameStep. Without it
    // the AND leaves 0, so the notice goes out at once and the stored errors are cleared with it.
    m_uiPendingErrors |= bit;
    if (bit == 0) {
        Notify(kEventErrorWaiting, 0);
        m_uiPendingErrors = 0;
    }
}

void CXR_OnlineManager::ClearErrors()
{
    OnlineManagerBase::ClearErrors();
    m_uiPendingErrors = 0;
}

void CXR_OnlineManager::ForgetAnsweredError(const OnlineErrorPair& answered)
{
    OnlineManagerBase::ForgetAnsweredError(answered);
    // Tested after the base call, so the stored bits stay as long as an error is still set.
    if (!GetError().IsSet()) m_uiPendingErrors = 0;
}

void CXR_OnlineManager::Reset()
{
    OnlineManagerBase::Reset();
    m_uiErrorMask = 0;
    m_uiPendingErrors = 0;
    m_bFirstFailure = false;
}

void CXR_OnlineManager::FrameStep(float)
{
    // Finds stored errors whose mask bit has since been cleared: 0x100 stored under mask 0x100
    // gives 0, but once the mask is 0 it gives 0x100 and a notice is sent. The whole set is then
    // emptied, so the notice is not repeated on the next frame.
    if (m_uiPendingErrors & ~m_uiErrorMask) {
        Notify(kEventErrorWaiting, 0);
        m_uiPendingErrors = 0;
    }
    if (m_pGhostUploadFlow) m_pGhostUploadFlow->Step();
}

std::unique_ptr<OnlineSessionBase> CXR_OnlineManager::CreateSession()
{
    // A dispatcher given to this manager wins over the shared instance, and the factory receives
    // the same one.
    NET::MessageDispatcher& dispatcher = m_pDispatcher ? *m_pDispatcher : NET::MessageDispatcher::Instance();
    if (s_fSessionFactory) return s_fSessionFactory(this, dispatcher);
    return std::make_unique<OnlineSessionBase>(this, dispatcher);
}

void CXR_OnlineManager::PrepareCreateFormat(const MatchData& description)
{
    OnlineManagerBase::PrepareCreateFormat(description);
    CXR_OnlineSearchManager::RegisterReportedKeys();
    // The match's own parameters, under the keys the online service reports them by.
    for (const NamedParameterList& parameter : description.GetRoot().GetChildren()) {
        const NamedParameterList::Attribute* custom = parameter.Find("custom");
        // Only parameters that carry a true "custom" attribute are added.
        if (!custom || !custom->m_Value.GetBool()) continue;
        const std::string key = CXR_OnlineSearchManager::ReportedKey(parameter.GetName());
        const ZUN::GVariant& value = parameter.GetValue();
        // The 32-bit kinds go out as a signed 32-bit attribute and the 64-bit kinds as an unsigned
        // 64-bit one; a parameter of another type is skipped.
        switch (value.GetType()) {
        case ZUN::GVariant::kInt:
        case ZUN::GVariant::kUInt: m_oCreateFormat.Add(key.c_str(), NET::NetAttribute(int32_t(value.GetUInt()))); break;
        case ZUN::GVariant::kInt64:
        case ZUN::GVariant::kUInt64: m_oCreateFormat.Add(key.c_str(), NET::NetAttribute(value.GetUInt64())); break;
        default: break;
        }
    }
    // The stage under its key, which the searches read back to a stage.
    const std::string mapname =
        description.GetRoot().FindChild("track") ? MakeTrackKey(description.GetInt("track")) : std::string();
    // The key is empty when the description has no track or MakeTrackKey gives nothing, and then
    // no mapname is added.
    if (!mapname.empty()) m_oCreateFormat.Add("mapname", NET::NetAttribute(mapname.c_str(), false));
    if (!GetNickname().empty()) m_oCreateFormat.Add("hostname", NET::NetAttribute(GetNickname().c_str(), false));
    m_oCreateFormat.m_uiJoinInProgress = 1;
}

void CXR_OnlineManager::CreateMatch(const MatchData& description)
{
    OnlineManagerBase::CreateMatch(description);
    if (GetMatchMaker()) GetMatchMaker()->SetPeerOpen(GetContentMask(true, &description));
}

// Turns the match type into an index counted from kTypeSingleStage: that type gives 0, the next
// value 1, and so on up to kTypeSuperSpecialStage. kTypeAny gives -1, and a value outside the
// range keeps 0.
void CXR_OnlineManager::QuickMatch(int32_t sessionKind, int32_t matchType, uint8_t option,
                                   bool (*order)(const NET::CGS_NetHost*, const NET::CGS_NetHost*))
{
    int32_t index = 0;
    if (matchType == MatchData::kTypeAny)
        index = -1;
    else if (matchType >= MatchData::kTypeSingleStage && matchType <= MatchData::kTypeSuperSpecialStage)
        index = matchType - MatchData::kTypeSingleStage;
    OnlineManagerBase::QuickMatch(sessionKind, index, option, order);
}

uint32_t CXR_OnlineManager::GetContentMask(bool fromDescription, const MatchData* description)
{
    // A missing description counts as no content.
    if (fromDescription) return description ? uint32_t(description->GetInt("dlc")) : 0u;
    return m_uiInstalledContent;
}

// Feeds the installed mask to the same match maker call that CreateMatch feeds from the match's
// own "dlc" parameter.
void CXR_OnlineManager::ApplyContentMask()
{
    if (GetMatchMaker()) GetMatchMaker()->SetPeerOpen(GetContentMask(false, nullptr));
}

uint32_t CXR_OnlineManager::CollectInstalledContentMask()
{
    uint32_t mask = 0;
    const ContentHelper* helper = ContentHelper::GetInstance();
    if (!helper) return mask;
    for (size_t i = 0, n = DB::GetDataContentCount(); i < n; ++i) {
        const DB::DataContent* pack = DB::GetDataContent(i);
        // A pack counts only when it is installed and has rallies. Its order index, not its place
        // in this loop, chooses the bit.
        if (!pack || !helper->HasContent(pack->GetId()) || !DB::DataContentHasRallies(pack->GetId())) continue;
        SetContentBit(mask, uint32_t(pack->m_iOrderIndex), true);
    }
    return mask;
}

void CXR_OnlineManager::SetContentBit(uint32_t& mask, uint32_t index, bool on)
{
    // The remainder keeps the shift below 32, since shifting by the full width is undefined: index
    // 33 gives 1 and so bit 0x2.
    const uint32_t bit = 1u << (index % 32u);
    mask = on ? (mask | bit) : (mask & ~bit);
}

CXR_OnlineManager* CreateOnlineManager(std::unique_ptr<NET::INetMatchMaker> matchMaker)
{
    // A second call returns the existing manager, and a match maker passed to it is destroyed with
    // the parameter.
    if (CXR_OnlineManager::s_pInstance) return CXR_OnlineManager::s_pInstance;
    NET::InitNetworkMemoryPool(0x200000);
    if (!matchMaker) matchMaker = std::make_unique<NET::CGS_NetMatchMaker>();
    // The constructor works on the raw pointer; ownership is handed to the manager right after it.
    auto* manager = new CXR_OnlineManager(matchMaker.get());
    manager->AdoptMatchMaker(std::move(matchMaker));
    // The statistics tables are known once the match maker exists; a refused file leaves
    // every statistics read failing as a read.
    LoadStatisticsDescription();
    // The stage keys and the content packs' ghost tables, over the tables just loaded.
    RebuildTrackKeys();
    manager->m_pLoginModule = std::make_unique<LoginModule>();
    manager->AddModule(manager->m_pLoginModule.get());
    CXR_OnlineManager::s_pInstance = manager;
    return manager;
}

void DestroyOnlineManager()
{
    // s_pInstance still points at the manager while its destructor runs. Without a manager this
    // deletes null, which does nothing.
    delete CXR_OnlineManager::s_pInstance;
    CXR_OnlineManager::s_pInstance = nullptr;
}

} // namespace ONLINE
