// The option switches of an options page and the record they show: each row names a switch
// plug-in of the page, how its member reads and what the switch sends back. The page
// observes its switches; a change (event 0, the switch's index) becomes the row's named
// event with its value; page data sets each switch whose index differs, without sending the
// change back. Boolean options sit on two-way switches whose index 0 means "on".
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "libs/genericlib/ObjectId.h"
#include "platform/engine/Variant.h"

class IObject;
namespace Widgets {
class Switch;
class View;
} // namespace Widgets

namespace FrontEnd {

// How a row's member becomes the switch's index and the index the event's value.
enum class OptionKind : uint8_t {
    kIndex,        // an int member, the index itself both ways (a numeric model's rows
                   // are its numbers: a slider of 0, 2 ... 100 shows and sends the value)
    kOnOff,        // a bool member: index 0 for true, and true sent for index 0
    kGameStyle,    // a game-style id: its running index; the style's id sent
};

struct OptionSwitchRow {
    const char* widget;
    const char* event;
    OptionKind kind;
    // The member's value in the record: an int, a bool as 0 or 1, a style's id.
    uint64_t (*read)(const void* record);
};

// The running index of a game style among the game styles (the database's, then the
// player's); the number of styles when it is none of them.
size_t GameStyleIndex(const ZUN::CObjectId& style);

class OptionSwitches {
public:
    // Finds each row's switch among the view's plug-ins (a missing one is skipped) and
    // makes the observer hear it.
    void Attach(Widgets::View& view, IObject* observer, const OptionSwitchRow* rows, size_t count);
    // Stops the observer hearing the switches.
    void Detach(IObject* observer);
    // The row's event and value for a change of one of the switches; false for another
    // object, a non-zero event, or a style index past the styles.
    bool EventFor(const IObject* source, int32_t event, uintptr_t argument, const char*& o_event,
                  ZUN::GVariant& o_value) const;
    // Each switch whose index differs from the record's takes it, silently; a null record
    // changes nothing.
    void Show(const void* record) const;
    // The switch of a row, by its widget name; null when the page has none.
    Widgets::Switch* Find(const char* widget) const;
    // The index a row's member shows.
    static int32_t IndexOf(const OptionSwitchRow& row, const void* record);

private:
    struct Entry {
        const OptionSwitchRow* row;
        Widgets::Switch* widget;
    };
    std::vector<Entry> m_aEntries;
};

} // namespace FrontEnd
