// A narrow text held as its own copy in a 32-byte aligned engine block (names kept by
// menus and records that outlive the text they were given).
#pragma once
#include <cstddef>

class OwnedCString {
public:
    OwnedCString() = default;
    ~OwnedCString() { FreeAndClear(m_pText); }
    OwnedCString(const OwnedCString&) = delete;
    OwnedCString& operator=(const OwnedCString&) = delete;

    // A copy of the text (terminator included) replaces the old one; null changes nothing.
    // False when the copy could not be allocated (the old text then stays). The text may be
    // the string's own: it is copied before the old block goes.
    bool Assign(const char* text);
    // Null until a text was assigned.
    const char* Get() const { return m_pText; }

    // Frees the block a slot points to (null-safe) and leaves the slot as it is.
    static void FreeOwnedBlock(char* slot);
    // Frees it and empties the slot.
    static void FreeAndClear(char*& slot);

private:
    char* m_pText = nullptr;
};
