// Fuzz entry: any bytes as a match description a peer sent (message 68's body). A
// description either reads whole or stays as it was; the tree never changes its shape.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "libs/onlinelib/MatchData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const NamedParameterList tree = [] {
        NamedParameterList root("MatchData");
        root.AddChild("rally").SetValue(ZUN::GVariant::FromUInt(0xFFFFFFFFu));
        root.AddChild("name").SetValue(ZUN::GVariant::FromText("match"));
        NamedParameterList& group = root.AddChild("group");
        group.AddChild("wide").SetValue(ZUN::GVariant::FromWideText(u"w"));
        group.AddChild("big").SetValue(ZUN::GVariant::FromUInt64(1));
        group.AddChild("f").SetValue(ZUN::GVariant::FromFloat(0.5f));
        return root;
    }();
    ONLINE::MatchData match;
    match.GetRoot() = tree;
    const ONLINE::MatchData before = match;
    NET::BitStream stream = NET::BitStream::BitStreamOnBuffer(data, uint32_t(size));
    if (!match.Read(stream)) {
        if (match.m_iKind != before.m_iKind || match.GetRoot().GetVariant("rally") != before.GetRoot().GetVariant("rally"))
            std::abort();
    }
    if (match.GetRoot().GetChildren().size() != 3 || match.GetRoot().GetChildren()[2].GetChildren().size() != 3) std::abort();
    if (match.GetRoot().GetVariant("name").GetStringRef().size() >= KVElementContainer::kMaxTextBytes) std::abort();
    return 0;
}
