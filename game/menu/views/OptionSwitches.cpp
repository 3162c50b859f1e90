/*
 * Ties a static table of rows to the switches found on a page and translates both ways between a
 * switch's index and the value behind it. Attach builds the entries that the other methods walk,
 * so before it they find nothing. Show turns a record into indices through IndexOf, and EventFor
 * turns a changed index back into an event and value; the two conversions must stay each other's
 * inverse.
 */
#include "game/menu/views/OptionSwitches.h"

#include <cstring>

#include "libs/db/GameStyle.h"
#include "libs/db/Queries.h"
#include "libs/genericlib/IObject.h"
#include "libs/widget/Switch.h"
#include "libs/widget/View.h"

namespace FrontEnd {

size_t GameStyleIndex(const ZUN::CObjectId& style)
{
    const size_t count = DB::GetGameStyleCount(false);
    for (size_t i = 0; i < count; ++i)
        if (const DB::IGameStyle* s = DB::GetGameStyle(i); s && s->GetId().IsEqual(style)) return i;
    // The count marks an unknown style: with five styles the indices are 0 to 4 and a stranger
    // gives 5, which EventFor refuses.
    return count;
}

void OptionSwitches::Attach(Widgets::View& view, IObject* observer, const OptionSwitchRow* rows, size_t count)
{
    // Detaching needs the old entries, so it comes before the clear; otherwise a page shown twice
    // would stay registered on its earlier switches.
    Detach(observer);
    m_aEntries.clear();
    for (size_t i = 0; i < count; ++i) {
        auto* widget = dynamic_cast<Widgets::Switch*>(view.FindPlugin(rows[i].widget));
        if (!widget) continue;
        // Only the row's address is kept, so the table must outlive this object.
        m_aEntries.push_back({&rows[i], widget});
        if (observer) widget->AddObserver(observer);
    }
}

void OptionSwitches::Detach(IObject* observer)
{
    if (!observer) return;
    for (const Entry& entry : m_aEntries) entry.widget->RemoveObserver(observer);
}

bool OptionSwitches::EventFor(const IObject* source, int32_t event, uintptr_t argument, const char*& o_event,
                              ZUN::GVariant& o_value) const
{
    if (event != 0) return false;
    const int32_t index = int32_t(intptr_t(argument));
    for (const Entry& entry : m_aEntries) {
        // The cast compares IObject addresses, as the switch's own address may differ from that of
        // its base.
        if (static_cast<const IObject*>(entry.widget) != source) continue;
        switch (entry.row->kind) {
        case OptionKind::kIndex:
            o_value = ZUN::GVariant::FromInt(index);
            break;
        case OptionKind::kOnOff:
            o_value = ZUN::GVariant::FromBool(index == 0);
            break;
        case OptionKind::kGameStyle: {
            const DB::IGameStyle* style =
                index >= 0 && size_t(index) < DB::GetGameStyleCount(false) ? DB::GetGameStyle(size_t(index)) : nullptr;
            if (!style) return false;
            // The id travels as the same 64-bit value that IndexOf rebuilds with FromHash.
            o_value.SetObjectId(style->GetId().Get64());
            break;
        }
        }
        o_event = entry.row->event;
        return true;
    }
    return false;
}

int32_t OptionSwitches::IndexOf(const OptionSwitchRow& row, const void* record)
{
    const uint64_t value = row.read(record);
    switch (row.kind) {
    case OptionKind::kIndex:
        // Keeping the low 32 bits brings a negative int back whole: -1 widened to 64 bits is -1
        // again.
        return int32_t(uint32_t(value));
    case OptionKind::kOnOff:
        return value != 0 ? 0 : 1;
    case OptionKind::kGameStyle:
        return int32_t(GameStyleIndex(ZUN::CObjectId::FromHash(value)));
    }
    return 0;
}

void OptionSwitches::Show(const void* record) const
{
    if (!record) return;
    for (const Entry& entry : m_aEntries) {
        const int32_t index = IndexOf(*entry.row, record);
        if (entry.widget->GetValue() != index) entry.widget->ChangeValue(index, false);
    }
}

Widgets::Switch* OptionSwitches::Find(const char* widget) const
{
    for (const Entry& entry : m_aEntries)
        if (std::strcmp(entry.row->widget, widget) == 0) return entry.widget;
    return nullptr;
}

} // namespace FrontEnd
