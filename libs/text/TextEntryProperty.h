// Text entries as descriptor property values: "TXT_NAME" or "TXT_NAME,row". The property
// setters find this reading beside the entry class.
#pragma once
#include "libs/text/TextEntry.h"

namespace TextLib {

// Points the entry at the named text and row (the low 16 bits of the number after the
// first ","; row 0 without one). Blanks around the pieces and empty pieces are ignored; an
// empty text gives the empty name. False when the row does not read as a number (row 0).
bool ReadPropertyValue(const char* text, TextEntry* out);

} // namespace TextLib
