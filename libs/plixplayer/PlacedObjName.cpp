// Instance-name prefixes.
#include "libs/plixplayer/PlacedObjName.h"

#include "libs/plixplayer/NameCompare.h"

namespace {

// "lt_", "Rb_" ...: at most one letter of each axis before '_'.
bool StripAlignment(std::string_view& s, CXR_ZPlacedObjName& p)
{
    bool h = false, v = false;
    uint8_t hv = 0, vv = 0;
    size_t i = 0;
    for (; i < s.size() && s[i] != '_'; ++i) {
        const char c = PlixName::Lower(s[i]);
        if (c == 'l' || c == 'r') {
            // A second letter of the same axis rejects the whole prefix: "lr_" and "tt_" stay in
            // the name.
            if (h) return false;
            h = true;
            hv = c == 'l' ? 1 : 2;
        } else if (c == 't' || c == 'b') {
            if (v) return false;
            v = true;
            vv = c == 't' ? 1 : 2;
        } else {
            return false;
        }
    }
    // Both "_x" (no letter) and "lt" (no '_') fail here.
    if (i == 0 || i >= s.size()) return false;
    // Results are written only once the whole prefix is accepted, so a rejected one such as "lx_"
    // leaves s and p as they were. An unnamed axis keeps its earlier value: "l_t_" sets both over
    // two passes.
    if (h) {
        p.hasHorizontal = true;
        p.horizontal = hv;
    }
    if (v) {
        p.hasVertical = true;
        p.vertical = vv;
    }
    s.remove_prefix(i + 1);
    return true;
}

bool StripPlatform(std::string_view& s, CXR_ZPlacedObjName& p)
{
    static const struct {
        const char* prefix;
        uint8_t mask;
    } kPlatforms[] = {{"PC_", 0x01}, {"PS2_", 0x02}, {"XBOX_", 0x04}, {"GC_", 0x08},
                      {"X360_", 0x20}, {"PS3_", 0x40}, {"WII_", 0x80}};
    for (const auto& k : kPlatforms)
        if (PlixName::StartsWithNoCase(s, k.prefix)) {
            // The mask is replaced, not combined: "PC_PS3_x" ends with 0x40 alone.
            p.hasPlatform = true;
            p.platformMask = k.mask;
            s.remove_prefix(std::string_view(k.prefix).size());
            return true;
        }
    return false;
}

// Case matters here, unlike in the two functions above: "o_" is not stripped. substr clamps, so a
// name shorter than the prefix simply compares unequal.
bool StripExact(std::string_view& s, std::string_view prefix)
{
    if (s.substr(0, prefix.size()) != prefix) return false;
    s.remove_prefix(prefix.size());
    return true;
}

} // namespace

// Within a pass the prefixes are tried in a fixed order, and repeating the pass allows any order:
// "lt_PC_O_icon" is done in one pass, "O_lt_icon" needs a second for "lt_". Each strip shortens
// the name, so the loop ends. A null name gives the defaults.
CXR_ZPlacedObjName CXR_ZPlacedObjName::Parse(const char* name)
{
    CXR_ZPlacedObjName p;
    std::string_view s = name ? std::string_view(name) : std::string_view();
    for (bool changed = true; changed && !s.empty();) {
        changed = false;
        if (StripAlignment(s, p)) changed = true;
        if (StripPlatform(s, p)) changed = true;
        if (StripExact(s, "O_")) {
            p.shadowSet = p.shadow = true;
            changed = true;
        }
        if (StripExact(s, "NS_")) {
            p.excluded = true;
            changed = true;
        }
        if (StripExact(s, "HIDE_") || StripExact(s, "H_")) {
            p.hideSeen = true;
            p.visible = false;
            changed = true;
        }
        if (StripExact(s, "n_") || StripExact(s, "i_")) {
            p.enableForced = true;
            changed = true;
        }
        if (StripExact(s, "s_")) {
            p.skinned = true;
            changed = true;
        }
    }
    // The caller's string must outlive the result.
    p.remaining = s;
    return p;
}
