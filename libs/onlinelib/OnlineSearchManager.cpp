// The game's match search: filters, host order and found hosts read back.
#include "libs/onlinelib/OnlineSearchManager.h"

#include <string>

#include "libs/network/match/GS_NetHost.h"
#include "libs/network/match/INetMatchMaker.h"
#include "libs/network/service/GS_System.h"
#include "libs/onlinelib/MatchData.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/zunutils/variantxml/VariantXmlReader.h"

namespace ONLINE {

namespace {

// A flag that is absent counts as false, so a template entry has to carry the attribute with a
// true value to be reported, searched or filtered on.
bool HasFlag(const NamedParameterList& parameter, const char* flag)
{
    const NamedParameterList::Attribute* a = parameter.Find(flag);
    return a && a->m_Value.GetBool();
}

// A 32-bit parameter with a value; unsigned ones at the unset value stand for any.
bool IsSet(const NamedParameterList& parameter)
{
    const ZUN::GVariant& v = parameter.GetValue();
    if (v.GetType() == ZUN::GVariant::kUInt) return v.GetUInt() != MatchData::kUnset;
    return v.GetType() == ZUN::GVariant::kInt;
}

// Terms are joined without a leading or trailing " and ": two calls with a, 2 and b, 5 leave "a=2
// and b=5".
void AppendFilter(std::string& filter, const std::string& key, int32_t value)
{
    if (!filter.empty()) filter += " and ";
    filter += key + "=" + std::to_string(value);
}

} // namespace

// A strict order, as a sort needs: two equal hosts give false both ways. A waiting host with 2
// players comes before a running one with 10, since the counts are compared only when both are in
// the same state.
bool CXR_OnlineSearchManager::HostOrder(const NET::CGS_NetHost* a, const NET::CGS_NetHost* b)
{
    const bool aRunning = a->IsOpenPlaying(), bRunning = b->IsOpenPlaying();
    if (aRunning == bRunning) return a->GetPlayerCount() > b->GetPlayerCount();
    return bRunning;
}

// The content mask has to reach the match maker before the base class starts the join. With either
// pointer null the mask is skipped and the join still goes ahead.
void CXR_OnlineSearchManager::JoinResult(int32_t index)
{
    if (m_pMatchMaker && m_pManager) m_pMatchMaker->SetPeerOpen(m_pManager->GetContentMask(false, nullptr));
    SearchManagerBase::JoinResult(index);
}

// Falls back to the parameter's own name when the table is absent, or when its entry is not a
// string or is empty.
std::string CXR_OnlineSearchManager::ReportedKey(const char* parameter)
{
    VariantXmlReader& reader = VariantXmlReader::GetInstance();
    if (reader.Contains("game_to_platform")) {
        const ZUN::GVariant& key = reader.GetContainer("game_to_platform").GetVariant(parameter);
        if (key.GetType() == ZUN::GVariant::kString && !key.GetString().empty()) return key.GetString();
    }
    return parameter;
}

void CXR_OnlineSearchManager::RegisterReportedKeys()
{
    GameSpy::CGS_System* system = GameSpy::CGS_System::GetInstance();
    if (!system) return;
    // The service's kinds of value: 1 a 32-bit number, 3 a 64-bit one.
    for (const NamedParameterList& parameter : MatchData::GetTemplate().GetChildren()) {
        if (!HasFlag(parameter, "custom")) continue;
        const ZUN::GVariant::Type type = parameter.GetValue().GetType();
        const bool wide = type == ZUN::GVariant::kInt64 || type == ZUN::GVariant::kUInt64;
        // Values that are not integers are left out.
        if (!wide && type != ZUN::GVariant::kInt && type != ZUN::GVariant::kUInt) continue;
        system->AddReportKey(ReportedKey(parameter.GetName()).c_str(), wide ? 3 : 1);
    }
}

// Keys are registered before the query is built, and the old query is cleared, so nothing of an
// earlier search stays in it. Each searchable parameter becomes an attribute, and those flagged
// for it also join the text filter.
void CXR_OnlineSearchManager::PrepareQuery(const MatchData& description)
{
    RegisterReportedKeys();
    m_oQuery.Clear();
    m_oQuery.ClearTarget();
    m_oQuery.m_iSessionKind = description.m_iKind;
    m_oQuery.m_pComparison = &NET::AttributeEquals;
    if (description.IsParameterSet("maxplayers")) m_oQuery.m_iMaxPlayers = description.GetInt("maxplayers");

    std::string filter;
    for (const NamedParameterList& parameter : description.GetRoot().GetChildren()) {
        // A 64-bit parameter does not pass IsSet, so it is reported for a match but does not
        // narrow a search.
        if (!HasFlag(parameter, "custom") || !HasFlag(parameter, "searchable") || !IsSet(parameter)) continue;
        const std::string key = ReportedKey(parameter.GetName());
        WriteParameterAttribute(key.c_str(), parameter, m_oQuery);
        if (HasFlag(parameter, "serverfilter")) AppendFilter(filter, key, parameter.GetValue().GetInt());
    }
    if (description.m_iMatchType == MatchData::kTypeAny) {
        // -1 means any type here, and no "gametype" term is added to the filter.
        m_oQuery.m_iMatchTypeIndex = -1;
    } else {
        m_oQuery.m_iMatchTypeIndex = OnlineManagerBase::MatchTypeToIndex(description.m_iMatchType);
        AppendFilter(filter, "gametype", m_oQuery.m_iMatchTypeIndex);
    }
    m_oQuery.m_sServerFilter = filter;
}

// Fills a description that already holds defaults, so whatever the host does not report keeps its
// default.
void CXR_OnlineSearchManager::ReadResult(NET::CGS_NetHost& host, MatchData& description)
{
    description.SetUInt("maxplayers", uint32_t(host.GetMaxPlayers()));
    description.m_iKind = MatchData::kKindHosted;
    const int32_t type = host.GetIntValue("gametype");
    // Reported types 1 to 3 are offsets from kTypeSingleStage, so 2 gives kTypeSingleStage + 2.
    // Any other number falls back to kTypeSingleStage itself.
    description.m_iMatchType = type >= 1 && type <= 3 ? MatchData::kTypeSingleStage + type : MatchData::kTypeSingleStage;
    for (NamedParameterList& parameter : description.GetRoot().GetChildren()) {
        if (!HasFlag(parameter, "custom")) continue;
        // Already set above from the host's own player limit, which the reported key must not
        // overwrite.
        if (std::string(parameter.GetName()) == "maxplayers") continue;
        const std::string key = ReportedKey(parameter.GetName());
        // A key the host does not report leaves the parameter as the defaults have it.
        if (host.GetServer() && host.GetServer()->GetStringValue(key.c_str(), nullptr))
            ReadParameterFromHost(host, key.c_str(), parameter);
    }
}

} // namespace ONLINE
