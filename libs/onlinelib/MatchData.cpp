/*
 * Builds, copies, streams and looks up match descriptions whose parameters sit in a tree shaped by
 * one template from the shared variant reader. Construction and reset both start from that
 * template, and its file is loaded when the reader lacks it. Write and Read take the same fields
 * in the same order, so a change to one needs the same change in the other. The two free functions
 * carry single parameters out to the service's attributes and back from a found host.
 */
#include "libs/onlinelib/MatchData.h"

#include "libs/network/base/NetAttribute.h"
#include "libs/network/match/NetHost.h"
#include "libs/network/match/NetSessionFormats.h"
#include "libs/zunutils/variantxml/VariantXmlReader.h"

namespace ONLINE {

bool WriteParameterAttribute(const char* key, const NamedParameterList& parameter, NET::NetAttributeContainer& format)
{
    const ZUN::GVariant& v = parameter.GetValue();
    switch (v.GetType()) {
    case ZUN::GVariant::kInt:
    case ZUN::GVariant::kUInt: return format.Add(key, NET::NetAttribute(v.GetInt()));
    case ZUN::GVariant::kInt64:
    case ZUN::GVariant::kUInt64: return format.Add(key, NET::NetAttribute(v.GetUInt64()));
    default: return false;
    }
}

void ReadParameterFromHost(const NET::INetHost& host, const char* key, NamedParameterList& parameter)
{
    switch (parameter.GetValue().GetType()) {
    case ZUN::GVariant::kInt: parameter.SetValue(ZUN::GVariant::FromInt(host.GetIntValue(key))); break;
    // A host value of -1 becomes 4294967295 here, which is kUnset, so an unset parameter stays
    // unset.
    case ZUN::GVariant::kUInt: parameter.SetValue(ZUN::GVariant::FromUInt(uint32_t(host.GetIntValue(key)))); break;
    case ZUN::GVariant::kInt64:
    {
        ZUN::GVariant value;
        value.SetInt64(int64_t(host.GetUInt64Value(key)));
        parameter.SetValue(value);
        break;
    }
    case ZUN::GVariant::kUInt64: parameter.SetValue(ZUN::GVariant::FromUInt64(host.GetUInt64Value(key))); break;
    default: break;
    }
}

const NamedParameterList& MatchData::GetTemplate(ZUN::TString* error)
{
    VariantXmlReader& reader = VariantXmlReader::GetInstance();
    // The file is loaded only while the reader lacks the element, and error is written only when
    // that load fails; otherwise the caller's string keeps what it held.
    if (!reader.Contains(kTemplateKey)) {
        ZUN::TString reason;
        if (!reader.Load(kFile, &reason) && error) *error = reason;
    }
    return reader.GetContainer(kTemplateKey);
}

MatchData::MatchData() : KVElementContainer(GetTemplate()) {}

void MatchData::Copy(const MatchData& other)
{
    m_iKind = other.m_iKind;
    m_iMatchType = other.m_iMatchType;
    m_bInProgress = other.m_bInProgress;
    AssignTree(m_Root, other.m_Root);
}

void MatchData::ResetToDefaults()
{
    m_iKind = kKindDefault;
    m_iMatchType = kTypeNone;
    m_bInProgress = false;
    AssignTree(m_Root, GetTemplate());
}

void MatchData::Write(NET::BitStream& stream) const
{
    stream.WriteInt32(m_iKind);
    stream.WriteInt32(m_iMatchType);
    stream.WriteBool(m_bInProgress);
    KVElementContainer::Write(stream);
}

bool MatchData::Read(NET::BitStream& stream)
{
    const int32_t kind = stream.ReadInt32();
    const int32_t matchType = stream.ReadInt32();
    const bool inProgress = stream.ReadBool();
    // The three values wait in locals until the parameters have been read too; assigning them
    // earlier would leave a half-changed description when the stream ends early.
    if (stream.ReadFailed() || !KVElementContainer::Read(stream)) return false;
    m_iKind = kind;
    m_iMatchType = matchType;
    m_bInProgress = inProgress;
    return true;
}

bool MatchData::SetUInt(std::string_view key, uint32_t value)
{
    for (NamedParameterList& child : m_Root.GetChildren()) {
        if (key != child.GetName()) continue;
        child.GetValue().SetUInt(value);
        return true;
    }
    return false;
}

bool MatchData::IsParameterSet(std::string_view key) const
{
    const NamedParameterList* child = m_Root.FindChild(key);
    // A parameter of a signed or 64-bit kind answers false here whatever it holds.
    return child && child->GetValue().GetType() == ZUN::GVariant::kUInt && child->GetValue().GetUInt() != kUnset;
}

bool MatchData::SetParameter(std::string_view key, const ZUN::GVariant& value)
{
    for (NamedParameterList& child : m_Root.GetChildren()) {
        if (key != child.GetName()) continue;
        if (child.GetValue().GetType() != value.GetType()) return false;
        child.SetValue(value);
        return true;
    }
    return false;
}

} // namespace ONLINE
