// Texts shown in edit texts may carry colour markers: a run 0xF7 name 0xF7 picks the colour
// of that name. Text that comes from other players (names, chat) is put into such texts
// through EscapeColourMarkers, so that a peer cannot recolour or hide what follows.
#pragma once
#include <string>
#include <string_view>

namespace TextLib {

constexpr char16_t kColourMarker = 0xF7;
// What a marker character of an outside text is shown as: a slash, the nearest sign the
// UI fonts carry to a division sign.
constexpr char16_t kEscapedColourMarker = u'/';

std::u16string EscapeColourMarkers(std::u16string_view text);

} // namespace TextLib
