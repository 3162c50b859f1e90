// The names of the events a widget fires to its handlers.
#pragma once

namespace Widgets {

// The widget has bound its movie object and is active.
inline constexpr const char* kEventInit = "EVENT_INIT";
// The visible flag changed through the widget.
inline constexpr const char* kEventShown = "EVENT_SHOWN";
inline constexpr const char* kEventHidden = "EVENT_HIDDEN";
// A label's text was set.
inline constexpr const char* kEventTextChanged = "EVENT_TEXT_CHANGED";

} // namespace Widgets
