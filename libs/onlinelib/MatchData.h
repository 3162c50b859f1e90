// The description of one online match: its kind, its match type, whether its host reports
// it under way, and the match parameters ("rally", "track", "maxplayers", ...), a tree whose
// shape and defaults are the "MatchData" element of "Data\Online.xml". Hosted matches,
// search filters, found hosts and the session's message 68 all carry one.
#pragma once
#include <cstdint>
#include <string_view>

#include "libs/onlinelib/KVElementContainer.h"
#include "platform/engine/String.h"

namespace NET {
class INetHost;
class NetAttributeContainer;
} // namespace NET

namespace ONLINE {

// A match parameter as the online service reports it with a match: signed and unsigned
// 32-bit values become 32-bit attributes under the key, 64-bit values 64-bit ones; other
// kinds are not reported (false, nothing added).
bool WriteParameterAttribute(const char* key, const NamedParameterList& parameter, NET::NetAttributeContainer& format);
// A found host's value of the key into the parameter, by the parameter's kind: 32-bit kinds
// take the host's integer value, 64-bit kinds its 64-bit value; other kinds stay as they are.
void ReadParameterFromHost(const NET::INetHost& host, const char* key, NamedParameterList& parameter);

class MatchData : public KVElementContainer {
public:
    static constexpr const char* kFile = "Data\\Online.xml";
    static constexpr const char* kTemplateKey = "MatchData";
    // A parameter of this value is unset; a search reads it as any.
    static constexpr uint32_t kUnset = 0xFFFFFFFFu;

    // Kinds of the online service's formats: a default description, one built for hosting
    // or read back from a found host.
    static constexpr int32_t kKindDefault = 2;
    static constexpr int32_t kKindHosted = 1;

    // Match types; any type stands in search filters only.
    static constexpr int32_t kTypeNone = 0;
    static constexpr int32_t kTypeAny = 100;
    static constexpr int32_t kTypeSingleStage = 101;
    static constexpr int32_t kTypeSingleRally = 102;
    static constexpr int32_t kTypeChampionship = 103;
    static constexpr int32_t kTypeSuperSpecialStage = 104;

    // Kind 2, no type, not in progress, the parameters of the template (read from the file
    // first when the process's variant reader does not hold it yet).
    MatchData();

    // Kind, type and progress copied; the parameters taken by name into this tree's shape.
    void Copy(const MatchData& other);
    // Back to the state of a new description.
    void ResetToDefaults();

    // Kind (4 bytes), match type (32 bits), in progress (1 bit), then the parameters.
    void Write(NET::BitStream& stream) const override;
    // All or nothing: a stream that ends early or parameters that do not fit this tree's
    // shape leave the description as it was and answer false.
    bool Read(NET::BitStream& stream) override;

    void SetInProgress(bool inProgress) { m_bInProgress = inProgress; }
    bool IsInProgress() const { return m_bInProgress; }

    const ZUN::GVariant& GetVariant(std::string_view key) const { return m_Root.GetVariant(key); }
    int32_t GetInt(std::string_view key) const { return m_Root.GetInt(key); }
    // Stores an unsigned 32-bit value under a parameter of the template; false, and nothing
    // stored, for a key the template does not have.
    bool SetUInt(std::string_view key, uint32_t value);
    // Stores a value under a parameter of the template holding a value of the same kind;
    // false, and nothing stored, for a key the template does not have or another kind (the
    // other machines read the parameters in the template's kinds: a changed kind would have
    // them refuse the whole description).
    bool SetParameter(std::string_view key, const ZUN::GVariant& value);
    // The parameter exists, is unsigned 32-bit and is not unset.
    bool IsParameterSet(std::string_view key) const;

    // The template every description starts from; an empty tree, with the reason, when
    // the file cannot be read.
    static const NamedParameterList& GetTemplate(ZUN::TString* error = nullptr);

    int32_t m_iKind = kKindDefault;
    int32_t m_iMatchType = kTypeNone;
    bool m_bInProgress = false;
};

} // namespace ONLINE
