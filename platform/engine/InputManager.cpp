/*
 * Turns raw device state into action values: the setters record keys, buttons, axes and
 * connections, and Refresh recomputes the actions' values from their bindings. Maps come from text
 * or from a binary block of bindings, and each has a slot it answers for (device) and a device it
 * reads (source), which a swap can make different. Actions are kept sorted by name hash, since
 * lookups use binary search. Edits that insert or replace actions move them in memory, so
 * listeners are notified to look them up again. A frame script can drive the same setters through
 * Update, and force feedback is recorded per pad for others to read.
 */
#include "platform/engine/InputManager.h"
#include "platform/engine/Keyboard.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "libs/genericlib/ByteReader.h"
#include "libs/genericlib/LittleEndian.h"
#include "platform/engine/Hash.h"
#include "platform/engine/InputData.h"

namespace ZUN {

namespace {

// The manager GetCurrent answers. Each constructor puts itself here and remembers the one before,
// so nested managers form a chain.
CInputManager* s_currentInputManager = nullptr;

// Full scale of a key, a button or a whole axis: RIGHT - LEFT still fits a signed byte.
constexpr int kFullScale = 127;
// Bounds what a text can make us hold: a line, the tokens of a line.
constexpr size_t kMaxLineLength = 1024;
// LineReader keeps one token more than this, so an overlong line still shows a count no command
// accepts. The longest fixed command, such as "0 button 1 A down", has 5 tokens.
constexpr size_t kMaxTokens = 8;

// Blanks and '#' are not among these, so a name is always one token and is never cut by a comment.
bool IsInputNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
}

bool IsName(std::string_view s)
{
    // The empty test also refuses a missing token, because LineReader gives an empty view for an
    // index past the end. Parsers can therefore test a token before they check the count.
    if (s.empty() || s.size() > CInputManager::kMaxNameLength) return false;
    return std::all_of(s.begin(), s.end(), IsInputNameChar);
}

// Walks a text line by line: comments and blank lines skipped, each line cut into
// whitespace-separated tokens; `rest` keeps what follows a given token.
class LineReader {
public:
    // Keeps views into the text and copies nothing, so the text must outlive the reader and
    // whatever is kept from a token must be copied to a string.
    explicit LineReader(std::string_view text) : m_text(text) {}

    // False at the end; sets `tooLong` for a line over the limit.
    bool Next(bool& tooLong)
    {
        tooLong = false;
        // The second condition allows one last pass over the empty line after a final '\n'. For
        // "a\n" the first pass leaves m_pos at 2, the size; the next finds no '\n', sets m_done
        // and moves m_pos to 3, which ends the loop.
        while (m_pos < m_text.size() || (m_pos == m_text.size() && !m_done)) {
            size_t end = m_text.find('\n', m_pos);
            if (end == std::string_view::npos) {
                end = m_text.size();
                m_done = true;
            }
            std::string_view line = m_text.substr(m_pos, end - m_pos);
            m_pos = end + 1;
            ++m_line;
            // The comment is cut before the length is measured, so a long comment does not make a
            // line too long. '#' starts a comment anywhere in the line, even inside a wheel's
            // name.
            if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
            if (line.size() > kMaxLineLength) {
                // The tokens are still those of the previous line here, so a caller must look at
                // tooLong before it reads any token. Line() is already right for the error
                // message.
                tooLong = true;
                return true;
            }
            m_tokens.clear();
            m_starts.clear();
            size_t i = 0;
            while (i < line.size()) {
                while (i < line.size() && IsSpace(line[i])) ++i;
                if (i >= line.size()) break;
                size_t j = i;
                while (j < line.size() && !IsSpace(line[j])) ++j;
                // Tokens past the cap are dropped but still walked over. Rest is not affected,
                // since it cuts from the line itself and needs only the start of its first token.
                if (m_tokens.size() < kMaxTokens + 1) {
                    m_tokens.push_back(line.substr(i, j - i));
                    m_starts.push_back(i);
                }
                i = j;
            }
            m_current = line;
            if (!m_tokens.empty()) return true;
        }
        return false;
    }
    size_t Count() const { return m_tokens.size(); }
    // An index past the last token gives an empty view rather than an error, which lets the
    // parsers compare reader[2] or reader[3] without first checking the count.
    std::string_view operator[](size_t i) const { return i < m_tokens.size() ? m_tokens[i] : std::string_view(); }
    // The line from token i to its end, trailing blanks cut.
    std::string_view Rest(size_t i) const
    {
        if (i >= m_tokens.size()) return {};
        std::string_view r = m_current.substr(m_starts[i]);
        while (!r.empty() && IsSpace(r.back())) r.remove_suffix(1);
        return r;
    }
    size_t Line() const { return m_line; }

private:
    // '\r' counts as a blank, so text with Windows line ends gives the same tokens as text with
    // plain '\n'.
    static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

    std::string_view m_text;
    std::string_view m_current;
    size_t m_pos = 0;
    size_t m_line = 0;
    bool m_done = false;
    std::vector<std::string_view> m_tokens;
    std::vector<size_t> m_starts;
};

bool ParseInt(std::string_view s, long lo, long hi, long& out)
{
    // Ten characters are enough for the largest number asked for here, 2147483647, the last frame
    // a script may name.
    if (s.empty() || s.size() > 10) return false;
    // strtol needs a terminated string, and a view into the text is not one.
    std::string copy(s);
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(copy.c_str(), &end, 10);
    // All of the text has to be consumed, so "3x" is refused rather than read as 3. `out` is
    // written only on success, and a caller's default survives a failure.
    if (errno != 0 || end != copy.c_str() + copy.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool ParseFloat(std::string_view s, float& out)
{
    if (s.empty() || s.size() > 32) return false;
    std::string copy(s);
    char* end = nullptr;
    const float v = std::strtof(copy.c_str(), &end);
    // strtof accepts words such as "inf" and "nan"; the finite test keeps them out of the axis
    // values.
    if (end != copy.c_str() + copy.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// Returns false whatever it is given, so a parser can report and leave in one statement. A null
// `error` only drops the message.
bool Fail(std::string* error, size_t line, const char* what)
{
    if (error) *error = "line " + std::to_string(line) + ": " + what;
    return false;
}

bool Contains(const std::vector<std::string>& list, std::string_view name)
{
    return std::find(list.begin(), list.end(), name) != list.end();
}

// Keeps the list free of duplicates: a key reported down twice is stored once, so a single release
// is enough to clear it.
void SetMember(std::vector<std::string>& list, std::string_view name, bool in)
{
    auto it = std::find(list.begin(), list.end(), name);
    if (in && it == list.end()) list.emplace_back(name);
    if (!in && it != list.end()) list.erase(it);
}

} // namespace

CInputManager::CInputManager() : m_previous(s_currentInputManager) { s_currentInputManager = this; }

CInputManager::~CInputManager()
{
    // Only the current manager hands the place back. Nested managers are meant to end in the
    // reverse order of their creation, as m_previous is a bare pointer.
    if (s_currentInputManager == this) s_currentInputManager = m_previous;
}

CInputManager* CInputManager::GetCurrent() { return s_currentInputManager; }

bool CInputManager::LoadActionMaps(std::string_view text, std::string* error)
{
    // The maps are read into a separate list first, so a text with an error in its last line
    // changes nothing.
    std::vector<Map> added;
    if (!ReadActionMaps(text, added, error)) return false;
    // Maps are appended without looking for one of the same name and device. FindMap takes the
    // first match, so an earlier map goes on answering for its slot.
    for (Map& map : added) m_maps.push_back(std::move(map));
    Refresh();
    return true;
}

// Reads lines such as "map menu pad 0" followed by bindings like "ACCEPT button A", which belong
// to the latest map. New maps are appended to `added`, so a caller that wants a fresh list clears
// it first; after a failure the list may hold the maps read before the bad line.
bool CInputManager::ReadActionMaps(std::string_view text, std::vector<Map>& added, std::string* error)
{
    LineReader reader(text);
    bool tooLong = false;
    while (reader.Next(tooLong)) {
        if (tooLong) return Fail(error, reader.Line(), "line too long");
        if (reader[0] == "map") {
            Map map;
            if (!IsName(reader[1])) return Fail(error, reader.Line(), "map name expected");
            map.name = std::string(reader[1]);
            // The counts are compared exactly, so extra words after a complete line are an error
            // and are not silently dropped.
            if (reader[2] == "keyboard" && reader.Count() == 3) {
                map.device = map.source = kKeyboardDevice;
            } else if (reader[2] == "pad" && reader.Count() == 4) {
                long pad = 0;
                if (!ParseInt(reader[3], 0, kPadCount - 1, pad)) return Fail(error, reader.Line(), "pad 0 to 3 expected");
                map.device = map.source = int(pad);
            } else {
                return Fail(error, reader.Line(), "'keyboard' or 'pad <n>' expected");
            }
            added.push_back(std::move(map));
            continue;
        }
        if (added.empty()) return Fail(error, reader.Line(), "binding before any 'map'");
        if (!IsName(reader[0])) return Fail(error, reader.Line(), "action name expected");
        if (!IsName(reader[2])) return Fail(error, reader.Line(), "control name expected");
        Binding binding{Source::Key, Half::Whole, std::string(reader[2])};
        // The map's device decides which sources are allowed: a keyboard map takes only keys, a
        // pad map only buttons and axes. ChangeInputAction and SetPrivateData keep the same rule,
        // but go by the source.
        const bool keyboard = added.back().device == kKeyboardDevice;
        if (reader[1] == "key" && reader.Count() == 3 && keyboard) {
            binding.source = Source::Key;
        } else if (reader[1] == "button" && reader.Count() == 3 && !keyboard) {
            binding.source = Source::Button;
        } else if (reader[1] == "axis" && !keyboard && (reader.Count() == 3 || reader.Count() == 4)) {
            binding.source = Source::Axis;
            // Without a sign the whole axis is bound and can read negative. With one, only that
            // half counts: for "LEFT axis LX -", an axis at -1 reads 127 and an axis at +1 reads
            // 0.
            if (reader.Count() == 4) {
                if (reader[3] == "+") binding.half = Half::Positive;
                else if (reader[3] == "-") binding.half = Half::Negative;
                else return Fail(error, reader.Line(), "'+' or '-' expected after the axis");
            }
        } else {
            return Fail(error, reader.Line(), keyboard ? "'key <KEY>' expected" : "'button <B>' or 'axis <A> [+|-]' expected");
        }
        const uint64_t hash = Hash64(reader[0].data(), reader[0].size());
        std::vector<Action>& actions = added.back().actions;
        // Finds the place that keeps the actions in ascending hash order, which FindAction and the
        // binary block both depend on. A name met again in the same map adds a binding to its
        // action, so several controls can drive it.
        auto it = std::lower_bound(actions.begin(), actions.end(), hash,
                                   [](const Action& a, uint64_t h) { return a.hash < h; });
        if (it == actions.end() || it->hash != hash) {
            it = actions.insert(it, Action());
            it->hash = hash;
        }
        it->bindings.push_back(std::move(binding));
    }
    return true;
}

bool CInputManager::LoadActionMap(int slot, std::string_view script, std::string_view wheelScript, bool reload,
                                  std::string* error)
{
    // The keyboard's number is the highest slot, so this range covers the pads and the keyboard.
    if (slot < 0 || slot > kKeyboardDevice) {
        if (error) *error = "slot 0 to 4 expected";
        return false;
    }
    std::vector<Map> read;
    if (!ReadActionMaps(script, read, error)) return false;
    // The device the slot reads: its own on a load, on a reload the one a swap gave it (as
    // the slot's first map of the script's names reads it). That device chooses the script (a
    // wheel its own when there is one) and the script's maps of its kind.
    int source = slot;
    if (reload)
        for (const Map& map : m_maps)
            if (map.device == slot && !read.empty() && map.name == read.front().name) source = map.source;
    // The keyboard is ruled out before m_pads is indexed, since its number lies past the last pad.
    // The first script has already been parsed here, so an error in it fails the load even when
    // the wheel's script would be used.
    if (source != kKeyboardDevice && m_pads[source].wheel && !wheelScript.empty()) {
        read.clear();
        if (!ReadActionMaps(wheelScript, read, error)) return false;
    }
    const bool keyboardKind = source == kKeyboardDevice;
    // Of maps of one name, the one written for the slot's own pad, else the first.
    std::vector<Map> taken;
    // For slot 1, a script with "menu" for pad 0 and for pad 1 keeps the second; for slot 2 it
    // keeps pad 0's, the first one met. Maps of the other kind of device are passed over.
    for (Map& map : read) {
        if ((map.device == kKeyboardDevice) != keyboardKind) continue;
        auto same = std::find_if(taken.begin(), taken.end(), [&](const Map& t) { return t.name == map.name; });
        if (same == taken.end()) taken.push_back(std::move(map));
        else if (map.device == slot && same->device != slot) *same = std::move(map);
    }
    // Up to here m_maps is untouched, so a script without a fitting map leaves the old bindings in
    // force.
    if (taken.empty()) {
        if (error) *error = keyboardKind ? "no keyboard map" : "no pad map";
        return false;
    }
    for (Map& map : taken) {
        // Looked up again for each map, because the push_back below may move the vector and leave
        // an older pointer dangling.
        Map* existing = nullptr;
        for (Map& m : m_maps)
            if (m.device == slot && m.name == map.name) existing = &m;
        if (existing) {
            // Reloaded, or loaded again: the bindings are replaced; on a reload a swapped
            // slot keeps the device it reads.
            existing->actions = std::move(map.actions);
            existing->source = source;
        } else {
            // The map answers for the requested slot even when the script wrote it for another
            // pad.
            map.device = slot;
            map.source = source;
            m_maps.push_back(std::move(map));
        }
    }
    Refresh();
    // The slot's actions are new objects: whoever holds the old ones (the menus' pads) binds
    // again, as after a device change.
    Notify(slot);
    return true;
}

void CInputManager::Update(int frames)
{
    // Zero frames recompute the values without running script commands or advancing the frame. A
    // negative count does nothing, as the loop below does not run.
    if (frames == 0) {
        Refresh();
        return;
    }
    for (int i = 0; i < frames; ++i) Update();
}

bool CInputManager::LoadActionMapFile(const char* path, std::string* error)
{
    // Opened as binary so the bytes arrive unchanged; LineReader deals with '\r' itself.
    std::ifstream in(path ? path : "", std::ios::binary);
    if (!in) {
        if (error) *error = std::string("cannot open ") + (path ? path : "(null)");
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return LoadActionMaps(text, error);
}

// Exchanges the bindings and the physical device of two slots, while each map keeps its own slot
// number. After pad 0 and the keyboard are swapped, a lookup for slot 0 finds the key bindings and
// reads the keyboard. Calling it again with the same arguments swaps them back.
bool CInputManager::SwapDevice(const char* mapName, int deviceA, int deviceB)
{
    const int a = FindActionMapForDevice(mapName, deviceA), b = FindActionMapForDevice(mapName, deviceB);
    if (a < 0 || b < 0) return false;
    // Swapping a slot with itself counts as done, as long as the map exists.
    if (a != b) {
        std::swap(m_maps[size_t(a)].actions, m_maps[size_t(b)].actions);
        std::swap(m_maps[size_t(a)].source, m_maps[size_t(b)].source);
        Refresh();
    }
    return true;
}

int CInputManager::FindActionMap(const char* name, int from) const
{
    if (!name) return -1;
    // To walk the maps that share a name, pass the last answer plus one as `from`. A negative
    // start is taken as 0.
    for (int i = std::max(from, 0); i < int(m_maps.size()); ++i)
        if (m_maps[size_t(i)].name == name) return i;
    return -1;
}

int CInputManager::FindActionMapForDevice(const char* name, int device) const
{
    const Map* map = FindMap(name, device);
    // FindMap returns a pointer into m_maps, so its distance from the first element is the map's
    // index.
    return map ? int(map - m_maps.data()) : -1;
}

int CInputManager::GetSlotSource(const char* mapName, int slot) const
{
    const Map* map = FindMap(mapName, slot);
    return map ? map->source : -1;
}

int CInputManager::GetActionMapDevice(int map) const
{
    return map >= 0 && map < int(m_maps.size()) ? m_maps[size_t(map)].device : -1;
}

// Tells which device the map reads now, while GetActionMapDevice tells which slot it answers for.
// They differ after a swap.
int CInputManager::GetPhysicalDevice(int map) const
{
    return map >= 0 && map < int(m_maps.size()) ? m_maps[size_t(map)].source : -1;
}

// Reads a control directly, past the bindings and pinned values. A key ignores `device` and does
// not ask whether the keyboard is connected, while a pad control reads 0 on an unplugged pad.
int CInputManager::GetButtonState(int device, const CInputData* input) const
{
    if (!input || !input->m_szControl) return 0;
    if (input->m_eSource == CInputData::kKey)
        return Contains(m_keysDown, input->m_szControl) ? kFullScale : 0;
    if (device < 0 || device >= kPadCount || !m_pads[device].connected) return 0;
    const Pad& pad = m_pads[device];
    if (input->m_eSource == CInputData::kButton) return Contains(pad.buttons, input->m_szControl) ? kFullScale : 0;
    float a = 0.0f;
    for (const auto& axis : pad.axes)
        if (axis.first == input->m_szControl) a = axis.second;
    // Only the positive half counts: 0.5 gives 63.5, rounded to 64, and -0.5 gives 0. An axis that
    // was never set also reads 0.
    return int(std::lround(std::max(a, 0.0f) * kFullScale));
}

// Matches the slot, not the source, so after a swap it still finds the map that answers for that
// slot. The pointer is good only until m_maps grows.
const CInputManager::Map* CInputManager::FindMap(const char* name, int device) const
{
    if (!name) return nullptr;
    for (const Map& map : m_maps)
        if (map.device == device && map.name == name) return &map;
    return nullptr;
}

CInputManager::Action* CInputManager::FindAction(int map, uint64_t hash)
{
    if (map < 0 || map >= int(m_maps.size())) return nullptr;
    std::vector<Action>& actions = m_maps[size_t(map)].actions;
    // Binary search, so it is right only while the actions stay in ascending hash order. The
    // result points into the vector and is invalid once an action is inserted, erased or the list
    // replaced.
    auto it = std::lower_bound(actions.begin(), actions.end(), hash,
                               [](const Action& a, uint64_t h) { return a.hash < h; });
    return it != actions.end() && it->hash == hash ? &*it : nullptr;
}

const CInputAction* CInputManager::GetActionByHash(int map, uint64_t hash) const
{
    // The cast only lets the const lookup share FindAction; nothing is changed through it.
    Action* action = const_cast<CInputManager*>(this)->FindAction(map, hash);
    return action ? &action->value : nullptr;
}

int CInputManager::FindInputAction(const char* mapName, uint64_t hash, int device, const char** names,
                                   int capacity) const
{
    const Map* map = FindMap(mapName, device);
    if (!map) return 0;
    const Action* action = const_cast<CInputManager*>(this)->FindAction(int(map - m_maps.data()), hash);
    if (!action) return 0;
    const int count = int(action->bindings.size());
    // The names point into the bindings' own strings and last only until those bindings are
    // replaced. The result is the full count: with 3 bindings and room for 2, two names are
    // written and 3 is returned, so a caller can tell that the list was cut. With null `names` it
    // only counts.
    for (int i = 0; i < count && i < capacity && names; ++i) names[i] = action->bindings[size_t(i)].control.c_str();
    return count;
}

bool CInputManager::FindBoundControl(const char* mapName, uint64_t hash, int device, BoundControl& o_control) const
{
    if (!mapName) return false;
    for (size_t index = 0; index < m_maps.size(); ++index) {
        const Map& map = m_maps[index];
        // Goes by the device that is read, not by the slot: after a swap, asking for the keyboard
        // finds its bindings in the pad's slot.
        if (map.source != device || map.name != mapName) continue;
        const Action* action = const_cast<CInputManager*>(this)->FindAction(int(index), hash);
        // The search ends at the first map of that name reading the device; a later one is not
        // tried when the action is absent or unbound.
        if (!action || action->bindings.empty()) return false;
        const Binding& binding = action->bindings.front();
        o_control.kind = binding.source == Source::Key      ? BoundControl::kKey
                         : binding.source == Source::Button ? BoundControl::kButton
                                                            : BoundControl::kAxis;
        o_control.name = binding.control;
        // The sign is -1 only for a negative half. Keys, buttons and whole axes report 1, so
        // `whole` is what tells a whole axis from its positive half.
        o_control.sign = binding.half == Half::Negative ? -1 : 1;
        o_control.whole = binding.source == Source::Axis && binding.half == Half::Whole;
        return true;
    }
    return false;
}

// Lists the controls by slot and in binding order. The list can go straight back to
// ChangeInputAction, which turns kind, sign and `whole` into the same bindings.
std::vector<CInputManager::BoundControl> CInputManager::GetInputActionControls(const char* mapName, uint64_t hash,
                                                                             int device) const
{
    std::vector<BoundControl> controls;
    const Map* map = FindMap(mapName, device);
    if (!map) return controls;
    const Action* action = const_cast<CInputManager*>(this)->FindAction(int(map - m_maps.data()), hash);
    if (!action) return controls;
    for (const Binding& binding : action->bindings) {
        BoundControl control;
        control.kind = binding.source == Source::Key      ? BoundControl::kKey
                       : binding.source == Source::Button ? BoundControl::kButton
                                                          : BoundControl::kAxis;
        control.name = binding.control;
        control.sign = binding.half == Half::Negative ? -1 : 1;
        control.whole = binding.source == Source::Axis && binding.half == Half::Whole;
        controls.push_back(std::move(control));
    }
    return controls;
}

bool CInputManager::ChangeInputAction(const char* mapName, uint64_t hash, int device,
                                      const std::vector<BoundControl>& controls)
{
    const Map* found = FindMap(mapName, device);
    if (!found) return false;
    Map& map = m_maps[size_t(found - m_maps.data())];
    // The kind of the device the slot reads now: a swap moves the keyboard's bindings into
    // a pad's slot with the keyboard itself.
    const bool keyboard = map.source == kKeyboardDevice;
    // Built completely before the map is touched, so one bad name or one control of the wrong kind
    // leaves the old bindings in place. An empty list is accepted and leaves the action unbound,
    // reading 0 unless it is pinned.
    std::vector<Binding> bindings;
    for (const BoundControl& control : controls) {
        if (!IsName(control.name) || (control.kind == BoundControl::kKey) != keyboard) return false;
        Binding binding{Source::Key, Half::Whole, control.name};
        if (control.kind == BoundControl::kButton) binding.source = Source::Button;
        if (control.kind == BoundControl::kAxis) {
            binding.source = Source::Axis;
            // `whole` is looked at first, so the sign matters only for half an axis.
            binding.half = control.whole ? Half::Whole : control.sign < 0 ? Half::Negative : Half::Positive;
        }
        bindings.push_back(std::move(binding));
    }
    auto it = std::lower_bound(map.actions.begin(), map.actions.end(), hash,
                               [](const Action& a, uint64_t h) { return a.hash < h; });
    const bool added = it == map.actions.end() || it->hash != hash;
    if (added) {
        it = map.actions.insert(it, Action());
        it->hash = hash;
    }
    // Only the bindings are replaced. An existing action stays where it is in memory and keeps its
    // pinned state, so pointers to it stay valid and no listener needs telling.
    it->bindings = std::move(bindings);
    Refresh();
    // A new action moved the map's others: whoever holds them binds again.
    if (added) Notify(map.device);
    return true;
}

namespace {

// Marks the start of the block GetPrivateData writes; SetPrivateData refuses data that begins
// otherwise.
constexpr uint8_t kPrivateMagic[4] = {'Q', 'I', 'M', '1'};
constexpr size_t kPrivateHeaderSize = 8;

// A name of the data: its length was read; the characters follow (empty and failed when cut).
std::string_view ReadName(ByteReader& in, size_t length)
{
    if (!in.Has(length)) {
        in.Skip(length);
        return {};
    }
    // The name is a view into the input data and is not terminated, so it has to be copied before
    // that data goes away.
    const std::string_view name(reinterpret_cast<const char*>(in.Current()), length);
    in.Skip(length);
    return name;
}

bool RefuseInput(std::string* error, const std::string& why)
{
    if (error) *error = why;
    return false;
}

} // namespace

// Writes a slot's bindings as a block SetPrivateData can read. The header has 4 marker bytes, a
// kind byte, a zero byte and a 16-bit action count; an action has a 64-bit hash, a binding count
// and its bindings, each with source, half, name length and name. One action bound to "RETURN"
// takes 8 + 9 + 3 + 6 = 26 bytes.
bool CInputManager::GetPrivateData(const char* mapName, int slot, uint8_t* buffer, size_t capacity,
                                   size_t* o_size) const
{
    const Map* map = FindMap(mapName, slot);
    if (!map || map->actions.size() > 0xFFFF) return false;
    std::vector<uint8_t> out(std::begin(kPrivateMagic), std::end(kPrivateMagic));
    // The kind comes from the device that is read, so after a swap the block says what its
    // bindings really are.
    out.push_back(map->source == kKeyboardDevice ? 0 : 1);
    out.push_back(0);
    AppendLittleEndian<uint16_t>(out, uint16_t(map->actions.size()));
    for (const Action& action : map->actions) {
        if (action.bindings.size() > 0xFF) return false;
        AppendLittleEndian<uint64_t>(out, action.hash);
        out.push_back(uint8_t(action.bindings.size()));
        for (const Binding& binding : action.bindings) {
            // The numeric values of Source and Half go into the block, so reordering either enum
            // would change the meaning of blocks already stored.
            out.push_back(uint8_t(binding.source));
            out.push_back(uint8_t(binding.half));
            out.push_back(uint8_t(binding.control.size()));
            out.insert(out.end(), binding.control.begin(), binding.control.end());
        }
        if (out.size() > kMaxPrivateDataSize) return false;
    }
    // The size is set before the buffer is looked at: a null buffer asks only for the size, and a
    // buffer that is too small fails but still learns how much is needed.
    if (o_size) *o_size = out.size();
    if (!buffer) return true;
    if (capacity < out.size()) return false;
    std::copy(out.begin(), out.end(), buffer);
    return true;
}

bool CInputManager::SetPrivateData(const char* mapName, int slot, const uint8_t* data, size_t size,
                                   std::string* error)
{
    // The block is checked to its end before the map changes, so a refusal leaves the bindings as
    // they were.
    const Map* found = FindMap(mapName, slot);
    if (!found) return RefuseInput(error, "no map of that name for the slot");
    if (size > kMaxPrivateDataSize) return RefuseInput(error, "more than " + std::to_string(kMaxPrivateDataSize) + " bytes");
    ByteReader in(data, size);
    const std::string_view magic = ReadName(in, sizeof kPrivateMagic);
    if (in.Failed() || !std::equal(magic.begin(), magic.end(), std::begin(kPrivateMagic)))
        return RefuseInput(error, "not a map's bindings (no \"QIM1\")");
    const uint8_t kind = in.ReadU8();
    const uint8_t reserved = in.ReadU8();
    const size_t count = in.ReadU16();
    if (in.Failed()) return RefuseInput(error, "the header is cut short");
    if (kind > 1 || reserved != 0) return RefuseInput(error, "unknown kind of bindings " + std::to_string(kind));
    const bool keyboard = found->source == kKeyboardDevice;
    // Kind 0 is for keys and 1 for pad controls. A mismatch is refused because a pad slot could
    // not read key names, nor the keyboard pad names.
    if ((kind == 0) != keyboard)
        return RefuseInput(error, keyboard ? "a pad's bindings for the keyboard" : "the keyboard's bindings for a pad");
    std::vector<Action> read;
    for (size_t a = 0; a < count && in.Ok(); ++a) {
        const size_t at = in.Position();
        Action action;
        action.hash = in.ReadU64();
        const size_t bindings = in.ReadU8();
        // The order has to be strictly ascending, which also refuses the same action twice.
        if (in.Ok() && !read.empty() && action.hash <= read.back().hash)
            return RefuseInput(error, "the actions are not in ascending order at byte " + std::to_string(at));
        for (size_t b = 0; b < bindings && in.Ok(); ++b) {
            const uint8_t source = in.ReadU8(), half = in.ReadU8();
            const std::string_view name = ReadName(in, in.ReadU8());
            // Data that ends inside a binding leaves the loop here, so it is reported as cut short
            // and not as a bad binding.
            if (in.Failed()) break;
            const bool axis = source == uint8_t(Source::Axis);
            // Checked before the casts below, so no value outside the enums is stored. Only an
            // axis may name a half, and keys belong to keyboard data alone.
            if (source > uint8_t(Source::Axis) || half > uint8_t(Half::Negative) || (!axis && half != 0) ||
                (source == uint8_t(Source::Key)) != keyboard || !IsName(name))
                return RefuseInput(error, "a bad binding in the action at byte " + std::to_string(at));
            action.bindings.push_back(Binding{Source(source), Half(half), std::string(name)});
        }
        if (in.Ok()) read.push_back(std::move(action));
    }
    if (in.Failed()) return RefuseInput(error, "cut short");
    if (in.Remaining() != 0) return RefuseInput(error, "bytes after the last action");
    Map& map = m_maps[size_t(found - m_maps.data())];
    bool added = false;
    // The data is merged into the map: actions it names get new bindings or are inserted in order,
    // while the map's other actions keep what they had.
    for (Action& action : read) {
        auto it = std::lower_bound(map.actions.begin(), map.actions.end(), action.hash,
                                   [](const Action& a, uint64_t h) { return a.hash < h; });
        if (it == map.actions.end() || it->hash != action.hash) {
            it = map.actions.insert(it, Action());
            it->hash = action.hash;
            added = true;
        }
        it->bindings = std::move(action.bindings);
    }
    Refresh();
    // New actions moved the map's others: whoever holds them binds again.
    if (added) Notify(slot);
    return true;
}

bool CInputManager::IsDeviceConnected(int kind, int number) const
{
    // There is one keyboard, so only number 0 can be connected.
    if (kind == kInputDeviceKeyboard) return number == 0 && m_keyboardConnected;
    if (kind == kInputDevicePad) return number >= 0 && number < kPadCount && m_pads[number].connected;
    return false;
}

bool CInputManager::GetDeviceInfos(int kind, int number, CInputDeviceInfo* info) const
{
    // `info` is left untouched when the device is not connected. Otherwise an empty pad or wheel
    // name is replaced below by "Pad" or "Wheel".
    if (!info || !IsDeviceConnected(kind, number)) return false;
    info->m_iKind = kind;
    info->m_iNumber = number;
    if (kind == kInputDeviceKeyboard) info->m_szName = "Keyboard";
    else if (m_pads[number].wheel) info->m_szName = m_pads[number].wheelName.empty() ? "Wheel" : m_pads[number].wheelName;
    else info->m_szName = m_pads[number].name.empty() ? "Pad" : m_pads[number].name;
    return true;
}

// Describes the device the slot reads, so a pad slot swapped with the keyboard answers keyboard.
// It does not ask whether that device is connected, whereas IsPadWheel does.
int CInputManager::GetDeviceType(const char* mapName, int device) const
{
    const Map* map = FindMap(mapName, device);
    if (!map) return -1;
    if (map->source == kKeyboardDevice) return kTypeKeyboard;
    return m_pads[map->source].wheel ? kTypeWheel : kTypePad;
}

bool CInputManager::IsPadWheel(const char* mapName, int device) const
{
    const Map* map = FindMap(mapName, device);
    if (!map || map->source == kKeyboardDevice) return false;
    const Pad& pad = m_pads[map->source];
    return pad.connected && pad.wheel;
}

void CInputManager::SetWheelConfig(int pad, bool fullRangeSteering, int fullRangeDegrees, bool combinePedals)
{
    if (pad < 0 || pad >= kPadCount) return;
    CWheelConfig& c = m_pads[pad].wheelConfig;
    c.m_bFullRangeSteering = fullRangeSteering;
    c.m_iFullRangeDegrees = fullRangeDegrees;
    c.m_bCombinePedals = combinePedals;
    // Tells a configuration given by a caller from the initial one, even when the values happen to
    // be equal.
    c.m_bSet = true;
}

const CWheelConfig* CInputManager::GetWheelConfig(int pad) const
{
    return pad >= 0 && pad < kPadCount ? &m_pads[pad].wheelConfig : nullptr;
}

namespace {
bool IsPad(int pad) { return pad >= 0 && pad < CInputManager::kPadCount; }
} // namespace

void CInputManager::SetMotors(int pad, int count, const float* values, uint32_t milliseconds)
{
    if (!IsPad(pad)) return;
    CPadFeedback& f = m_pads[pad].feedback;
    // A null array or a count of zero or less gives 0 motors, and a count above kMaxMotors is cut
    // to it.
    const int n = values && count > 0 ? (count < CPadFeedback::kMaxMotors ? count : CPadFeedback::kMaxMotors) : 0;
    // Motors past the given ones are set to 0, so a shorter call does not leave old values
    // running.
    for (int i = 0; i < CPadFeedback::kMaxMotors; ++i) f.motors[i] = i < n ? values[i] : 0.0f;
    f.motorCount = n;
    f.motorMilliseconds = milliseconds;
    // Counts the calls, so a reader of the feedback can see a repeated command with the same
    // values.
    ++f.motorCalls;
    if (m_motorSink) m_motorSink(m_motorContext, pad, n, f.motors, milliseconds);
}

void CInputManager::StopAllForces(int pad)
{
    if (!IsPad(pad)) return;
    CPadFeedback& f = m_pads[pad].feedback;
    // The spring's three numbers stay stored and only its switch goes off, so they mean something
    // only while springOn is set. The collision records and the LEDs are left alone.
    f.springOn = f.damperOn = f.constantOn = f.airborne = false;
    f.constant = f.damper = 0.0f;
    for (float& m : f.motors) m = 0.0f;
    ++f.stopAllCalls;
    // motorCount is kept from the last SetMotors call, so the sink receives a zero for each motor
    // that call drove.
    if (m_motorSink) m_motorSink(m_motorContext, pad, f.motorCount, f.motors, 0);
}

void CInputManager::PlaySpringForce(int pad, float offset, float strength, float saturation)
{
    if (!IsPad(pad)) return;
    CPadFeedback& f = m_pads[pad].feedback;
    f.spring[0] = offset;
    f.spring[1] = strength;
    f.spring[2] = saturation;
    // Stays on until StopAllForces; playing it again just replaces the three values.
    f.springOn = true;
}

void CInputManager::PlayDamperForce(int pad, float strength)
{
    if (!IsPad(pad)) return;
    m_pads[pad].feedback.damper = strength;
    m_pads[pad].feedback.damperOn = true;
}

void CInputManager::PlayConstantForce(int pad, float strength)
{
    if (!IsPad(pad)) return;
    m_pads[pad].feedback.constant = strength;
    m_pads[pad].feedback.constantOn = true;
}

void CInputManager::StopConstantForce(int pad)
{
    if (!IsPad(pad)) return;
    m_pads[pad].feedback.constant = 0.0f;
    m_pads[pad].feedback.constantOn = false;
}

void CInputManager::PlayCarAirborne(int pad)
{
    if (IsPad(pad)) m_pads[pad].feedback.airborne = true;
}

void CInputManager::StopCarAirborne(int pad)
{
    if (IsPad(pad)) m_pads[pad].feedback.airborne = false;
}

void CInputManager::PlayFrontalCollisionForce(int pad, float strength)
{
    if (!IsPad(pad)) return;
    m_pads[pad].feedback.frontalCollision = strength;
    // A collision is a single event with no stop call. The strength is overwritten and the counter
    // grows, so two equal hits in a row can still be told apart.
    ++m_pads[pad].feedback.frontalCollisions;
}

void CInputManager::PlaySideCollisionForce(int pad, float strength)
{
    if (!IsPad(pad)) return;
    m_pads[pad].feedback.sideCollision = strength;
    ++m_pads[pad].feedback.sideCollisions;
}

void CInputManager::PlayLeds(int pad, float value)
{
    if (IsPad(pad)) m_pads[pad].feedback.leds = value;
}

// Points at the live record, so later force calls show through it. Null for a number that is no
// pad.
const CPadFeedback* CInputManager::GetPadFeedback(int pad) const { return IsPad(pad) ? &m_pads[pad].feedback : nullptr; }

void CInputManager::SetPadMotorsEnabled(int pad, bool enabled)
{
    // Only stores the switch for ArePadMotorsEnabled; SetMotors does not look at it, so a caller
    // that honours it has to ask.
    if (pad >= 0 && pad < kPadCount) m_pads[pad].motors = enabled;
}

bool CInputManager::ArePadMotorsEnabled(int pad) const
{
    return pad >= 0 && pad < kPadCount && m_pads[pad].motors;
}

void CInputManager::SetWheelNonLinearFactor(int pad, float factor)
{
    if (pad >= 0 && pad < kPadCount) m_pads[pad].nonLinearFactor = factor;
}

float CInputManager::GetWheelNonLinearFactor(int pad) const
{
    return pad >= 0 && pad < kPadCount ? m_pads[pad].nonLinearFactor : 0.0f;
}

void CInputManager::RegisterDeviceEventListener(IInputDeviceListener* listener)
{
    // A listener is kept once however often it registers, so one unregister is enough. The pointer
    // is borrowed: a listener must unregister before it is destroyed.
    if (listener && std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
        m_listeners.push_back(listener);
}

void CInputManager::UnregisterDeviceEventListener(IInputDeviceListener* listener)
{
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener), m_listeners.end());
}

void CInputManager::Notify(int pad)
{
    // A listener may unregister itself while it is told.
    const std::vector<IInputDeviceListener*> listeners = m_listeners;
    // Works on the copy but looks each listener up in the real list again, so one removed earlier
    // in the same round is not called. One added during the round is first told of the next event.
    for (IInputDeviceListener* l : listeners)
        if (std::find(m_listeners.begin(), m_listeners.end(), l) != m_listeners.end())
            l->OnDeviceEvent(pad, kInputDeviceChanged);
}

void CInputManager::SetKey(std::string_view key, bool down)
{
    // The same key reaches the PC keyboard that text fields read.
    Keyboard::SetKeyDown(Keyboard::VirtualKeyFromName(key), down);
    SetMember(m_keysDown, key, down);
    // One key under two names: the game's maps say "ENTER" and "BACKSPACE", the menus' maps
    // and the numbered inputs "RETURN" and "BACK"; either name presses both.
    static constexpr std::string_view kSameKey[][2] = {{"ENTER", "RETURN"}, {"BACKSPACE", "BACK"}};
    // Pressing "ENTER" stores both "ENTER" and "RETURN", and releasing either name removes both,
    // so a binding under the other name cannot stay pressed.
    for (const auto& names : kSameKey) {
        if (key == names[0]) SetMember(m_keysDown, names[1], down);
        else if (key == names[1]) SetMember(m_keysDown, names[0], down);
    }
    Refresh();
}

void CInputManager::SetButton(int pad, std::string_view button, bool down)
{
    if (pad < 0 || pad >= kPadCount) return;
    SetMember(m_pads[pad].buttons, button, down);
    Refresh();
}

void CInputManager::SetAxis(int pad, std::string_view axis, float value)
{
    if (pad < 0 || pad >= kPadCount) return;
    // Only NaN differs from itself. It becomes 0 here, since the clamp below would let it through
    // to the rounding.
    if (!(value == value)) value = 0.0f;
    value = std::clamp(value, -1.0f, 1.0f);
    auto& axes = m_pads[pad].axes;
    auto it = std::find_if(axes.begin(), axes.end(), [&](const auto& a) { return a.first == axis; });
    // An axis gets its entry the first time it is set; until then its bindings read 0.
    if (it == axes.end()) axes.emplace_back(std::string(axis), value);
    else it->second = value;
    Refresh();
}

void CInputManager::SetPadConnected(int pad, bool connected)
{
    if (pad < 0 || pad >= kPadCount || m_pads[pad].connected == connected) return;
    m_pads[pad].connected = connected;
    // A hold is lifted for this one refresh, so that listeners told below already see the new
    // values: 0 for an unplugged pad, except where pinned. Buttons and axes stay stored, and a pad
    // plugged in again reads as it was last set.
    const bool held = m_refreshHeld;
    m_refreshHeld = false;
    Refresh();
    m_refreshHeld = held;
    Notify(pad);
}

void CInputManager::SetKeyboardConnected(bool connected)
{
    if (m_keyboardConnected == connected) return;
    m_keyboardConnected = connected;
    const bool held = m_refreshHeld;
    m_refreshHeld = false;
    Refresh();
    m_refreshHeld = held;
    // The keyboard's connection is announced as -1, not as its slot number.
    Notify(-1);
}

void CInputManager::SetPadName(int pad, std::string_view name)
{
    if (pad >= 0 && pad < kPadCount) m_pads[pad].name = std::string(name.substr(0, kMaxNameLength));
}

void CInputManager::SetPadWheel(int pad, bool wheel, std::string_view name)
{
    if (pad < 0 || pad >= kPadCount) return;
    Pad& p = m_pads[pad];
    const bool changed = p.wheel != wheel;
    p.wheel = wheel;
    p.wheelName = std::string(name.substr(0, kMaxNameLength));
    // Told only when the kind of a connected pad changes; a new name alone is stored quietly. No
    // refresh is needed, because reading a binding does not depend on the wheel flag.
    if (changed && p.connected) Notify(pad);
}

bool CInputManager::SetActionValue(int map, uint64_t hash, int value)
{
    Action* action = FindAction(map, hash);
    if (!action) return false;
    // A pinned action is skipped by Refresh, so the value stays through input changes and even
    // while the device is unplugged, until ClearActionValue. The value is stored as given, without
    // a range check.
    action->pinned = true;
    action->value.m_iValue = value;
    return true;
}

void CInputManager::ClearActionValue(int map, uint64_t hash)
{
    if (Action* action = FindAction(map, hash)) {
        action->pinned = false;
        // Returns the action to its bindings' value at once, or when the hold ends if refreshes
        // are held.
        Refresh();
    }
}

bool CInputManager::RemoveAction(int map, uint64_t hash)
{
    Action* action = FindAction(map, hash);
    if (!action) return false;
    std::vector<Action>& actions = m_maps[size_t(map)].actions;
    // The actions after it move down one place, so the order is kept but pointers to them no
    // longer lead to the same action.
    actions.erase(actions.begin() + (action - actions.data()));
    return true;
}

bool CInputManager::IsDeviceLive(int device) const
{
    if (device == kKeyboardDevice) return m_keyboardConnected;
    return device >= 0 && device < kPadCount && m_pads[device].connected;
}

int CInputManager::ReadBinding(const Map& map, const Binding& binding) const
{
    // Names are compared exactly, case included. A key needs no pad, so it is answered before the
    // source is checked as a pad number.
    if (binding.source == Source::Key) return Contains(m_keysDown, binding.control) ? kFullScale : 0;
    if (map.source < 0 || map.source >= kPadCount) return 0;
    const Pad& pad = m_pads[map.source];
    if (binding.source == Source::Button) return Contains(pad.buttons, binding.control) ? kFullScale : 0;
    float a = 0.0f;
    for (const auto& axis : pad.axes)
        if (axis.first == binding.control) a = axis.second;
    // Half an axis never reads below 0: at -0.5 the negative half gives 64 and the positive half
    // 0, while the whole axis gives -64.
    if (binding.half == Half::Positive) a = std::max(a, 0.0f);
    else if (binding.half == Half::Negative) a = std::max(-a, 0.0f);
    return int(std::lround(a * kFullScale));
}

void CInputManager::HoldRefresh(bool hold)
{
    m_refreshHeld = hold;
    // However many changes arrived during the hold, they cost one refresh. Without a change,
    // releasing it computes nothing.
    if (!hold && m_refreshPending) Refresh();
}

void CInputManager::Refresh()
{
    if (m_refreshHeld) {
        m_refreshPending = true;
        return;
    }
    m_refreshPending = false;
    // Values are computed afresh from the stored state and not adjusted, so the order in which
    // inputs arrived does not matter.
    for (Map& map : m_maps) {
        const bool live = IsDeviceLive(map.source);
        for (Action& action : map.actions) {
            if (action.pinned) continue;
            int best = 0;
            bool any = false;
            if (live) {
                for (const Binding& b : action.bindings) {
                    // With readings of 40 and -127 the action gets -127. On a tie, such as 127 and
                    // -127, the binding listed first wins, because a later one must be strictly
                    // farther from 0.
                    const int v = ReadBinding(map, b);
                    // The binding farthest from rest wins, so that a whole axis can read negative.
                    if (!any || std::abs(v) > std::abs(best)) best = v;
                    any = true;
                }
            }
            // An action without bindings, or on a device that is not connected, ends here with 0.
            action.value.m_iValue = best;
        }
    }
}

// Reads lines of the form frame, verb, arguments, such as "30 axis 0 RT 0.5" or "60 unplug 0". The
// running script is replaced and restarted at frame 0 only if the whole text is good; keys and
// axes already set are not reset.
bool CInputManager::LoadScript(std::string_view text, std::string* error)
{
    std::vector<Command> script;
    LineReader reader(text);
    bool tooLong = false;
    long lastFrame = 0;
    while (reader.Next(tooLong)) {
        if (tooLong) return Fail(error, reader.Line(), "line too long");
        long frame = 0;
        if (!ParseInt(reader[0], 0, 0x7FFFFFFF, frame)) return Fail(error, reader.Line(), "frame number expected");
        // Update plays the commands from front to back and stops at the first one not yet due, so
        // the frames have to be in order. Several commands may share a frame.
        if (frame < lastFrame) return Fail(error, reader.Line(), "frames must not go back");
        lastFrame = frame;
        Command c;
        c.frame = uint32_t(frame);
        c.verb = std::string(reader[1]);
        const std::string_view verb = reader[1];
        // Both helpers also store what they read in the command, so a test that passes has already
        // filled in its pad or switch.
        auto pad = [&](size_t i) {
            long p = 0;
            if (!ParseInt(reader[i], 0, kPadCount - 1, p)) return false;
            c.pad = int(p);
            return true;
        };
        auto upDown = [&](std::string_view s) {
            if (s == "down" || s == "on") c.on = true;
            else if (s == "up" || s == "off") c.on = false;
            else return false;
            return true;
        };
        bool ok = false;
        if (verb == "key") {
            ok = reader.Count() == 4 && IsName(reader[2]) && upDown(reader[3]);
            c.name = std::string(reader[2]);
        } else if (verb == "button") {
            ok = reader.Count() == 5 && pad(2) && IsName(reader[3]) && upDown(reader[4]);
            c.name = std::string(reader[3]);
        } else if (verb == "axis") {
            // A value out of range is an error in a script, while SetAxis itself would clamp it.
            ok = reader.Count() == 5 && pad(2) && IsName(reader[3]) && ParseFloat(reader[4], c.value) &&
                 c.value >= -1.0f && c.value <= 1.0f;
            c.name = std::string(reader[3]);
        } else if (verb == "plug" || verb == "unplug") {
            ok = reader.Count() == 3 && pad(2);
        } else if (verb == "wheel") {
            // "on" and "off" are tested separately because upDown would also accept "down" and
            // "up".
            ok = reader.Count() >= 4 && pad(2) && (reader[3] == "on" || reader[3] == "off") && upDown(reader[3]);
            if (ok && !c.on) ok = reader.Count() == 4;
            // Takes the rest of the line, so a name may contain blanks: "10 wheel 0 on My Wheel"
            // gives "My Wheel". It may be missing after "on"; after "off" a name is refused.
            const std::string_view name = reader.Rest(4);
            if (ok && name.size() > kMaxNameLength) ok = false;
            c.name = std::string(name);
        } else if (verb == "keyboard") {
            ok = reader.Count() == 3 && (reader[2] == "on" || reader[2] == "off") && upDown(reader[2]);
        }
        if (!ok) return Fail(error, reader.Line(), "unknown or malformed command");
        script.push_back(std::move(c));
    }
    m_script = std::move(script);
    m_nextCommand = 0;
    m_frame = 0;
    return true;
}

void CInputManager::Run(const Command& c)
{
    // Commands go through the same setters as real input, so they refresh the values and notify
    // listeners in the same way. LoadScript has already checked the verbs and arguments.
    if (c.verb == "key") SetKey(c.name, c.on);
    else if (c.verb == "button") SetButton(c.pad, c.name, c.on);
    else if (c.verb == "axis") SetAxis(c.pad, c.name, c.value);
    else if (c.verb == "plug") SetPadConnected(c.pad, true);
    else if (c.verb == "unplug") SetPadConnected(c.pad, false);
    else if (c.verb == "wheel") SetPadWheel(c.pad, c.on, c.name);
    else if (c.verb == "keyboard") SetKeyboardConnected(c.on);
}

void CInputManager::Update()
{
    while (m_nextCommand < m_script.size() && m_script[m_nextCommand].frame <= m_frame) Run(m_script[m_nextCommand++]);
    // Counted up after the commands have run, so those of frame 0 run in the first Update after a
    // load and those of frame 60 in the 61st.
    ++m_frame;
}

} // namespace ZUN
