/*
 * Descriptor texts are checked for their item count and passed on to the dialog helper; a row with
 * a wrong count is ignored without a report. The auto-skip part compares performance counter
 * readings and fires once after each StartTimer.
 */
#include "fsm/ViewStateSettings.h"

#include <string>
#include <vector>

#include "fsm/State.h"
#include "libs/genericlib/PropertyValueText.h"
#include "platform/engine/String.h"
#include "platform/engine/Threads.h"

namespace {

// The comma-separated items of a text, each trimmed; empty items are kept.
size_t SplitItems(std::string_view text, std::string_view* items, size_t capacity)
{
    size_t count = 0;
    while (true) {
        const size_t comma = text.find(',');
        std::string_view item = text.substr(0, comma);
        while (!item.empty() && (item.front() == ' ' || item.front() == '\t')) item.remove_prefix(1);
        while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.remove_suffix(1);
        if (count < capacity) items[count] = item;
        // Counts past the capacity too, so callers can reject surplus items. "a, ,b" gives 3 with
        // an empty middle item, and an empty text gives 1.
        ++count;
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return count;
}

} // namespace

ViewStateSettings::ViewStateSettings()
{
    ZUN::QueryPerformanceFrequency(&counterFrequency);
    // Keeps the division in AutoSkipDue away from zero.
    if (counterFrequency <= 0) counterFrequency = 1;
}

void ViewStateSettings::SetDialog(const PropertyStringList32& items, State& state)
{
    if (items.Count() != 2) return;
    state.AddAction(items[0].c_str());
    dialog.SetDialog(items[0].c_str(), items[1].c_str());
}

void ViewStateSettings::SetDialogParam(const char* text)
{
    std::string_view items[4];
    const size_t count = SplitItems(text ? text : "", items, 4);
    // A fourth item other than WSTRING is accepted and ignored, leaving the value narrow.
    if (count != 3 && count != 4) return;
    const bool wide = count == 4 && ZUN::EqualsNoCaseAscii(items[3], "WSTRING");
    // The views are not null-terminated, so each is copied into a string first.
    dialog.SetParam(std::string(items[0]).c_str(), std::string(items[1]).c_str(), std::string(items[2]).c_str(), wide);
}

void ViewStateSettings::SetDialogTrigger(const char* text)
{
    std::string_view items[2];
    if (SplitItems(text ? text : "", items, 2) != 2) return;
    dialog.SetTriggerEvent(std::string(items[0]).c_str(), std::string(items[1]).c_str());
}

void ViewStateSettings::SetDialogResponse(const PropertyStringList64& items)
{
    if (items.Count() < 2) return;
    bool flag = false;
    // With four or more items the flag stays false and the extra items are ignored.
    if (items.Count() == 3) {
        if (!ReadPropertyValue(items[2].c_str(), &flag)) flag = false;
    }
    dialog.AddAnswer(items[0].c_str(), DialogHelper::kSendEvent, items[1].c_str(), flag);
}

void ViewStateSettings::SetDialogTransition(const PropertyStringList64& items)
{
    if (items.Count() != 2) return;
    dialog.AddAnswer(items[0].c_str(), DialogHelper::kFireLabel, items[1].c_str(), false);
}

void ViewStateSettings::StartTimer()
{
    ZUN::QueryPerformanceCounter(&enteredAt);
    autoSkipFired = false;
}

bool ViewStateSettings::AutoSkipDue()
{
    if (autoSkipMillis == 0 || autoSkipFired) return false;
    int64_t now = 0;
    ZUN::QueryPerformanceCounter(&now);
    const double seconds = double(now - enteredAt) / double(counterFrequency);
    const int64_t micros = int64_t(seconds * 1000000.0);
    // 1500 ms is due at 1500000 microseconds. The product is 64-bit, since 5000000 ms gives
    // 5000000000. Past 4294967295 microseconds, about 71 minutes, the skip is due whatever time
    // was set.
    if (micros <= int64_t(0xFFFFFFFFu) && micros < int64_t(autoSkipMillis) * 1000) return false;
    autoSkipFired = true;
    return true;
}
