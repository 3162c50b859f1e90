// Builds text dictionaries (".ztd") from the source that translators edit: a UTF-8 text
// file with one text per line.
//
//   # Lines starting with '#' are comments; blank lines are ignored.
//   MENU_TITLE = Main menu
//   RESULT_ROW = First row
//   RESULT_ROW = Second row, for %%NAME%%
//
// "NAME = text": the name is the text's name in the game's data (its id is the hash of the
// name); writing a name again gives it its next row (rows count from 0 in the order
// written). A dictionary keeps only the keys, not the names, so a name may also be the key
// itself in brackets, "[6cf7036d] = text": that is how a listing of a built dictionary names
// its texts (ztdtool dump), which lets a translator start from a dictionary of an
// installation. Blanks around the name and the text are dropped. In a text, "\n" is a line
// break, "\r" a carriage return, "\t" a tab, "\s" a blank (for blanks at either end) and
// "\\" a backslash. A
// placeholder is a parameter name between "%%" marks. Texts are stored as written: a text
// that begins with '@' keeps it (the game drops one leading '@' of every stored text, so
// the builder stores such a text with a second one in front).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/String.h"

class TextDictionaryBuilder {
public:
    struct Entry {
        std::string name;
        std::vector<ZUN::TWString> rows;
    };

    // Adds the texts of a source file's contents. False, with the line in the message, on
    // a line that is not "NAME = text" or holds a bad escape.
    bool ParseSource(std::string_view source, std::string* error);
    // Adds the next row of a text.
    void Add(std::string_view name, std::u16string_view text);

    // The ".ztd" image. False when two names share one key (the 32-bit fold of their ids)
    // or there are more texts than a dictionary holds.
    bool Build(std::vector<uint8_t>* image, std::string* error) const;

    const std::vector<Entry>& GetEntries() const { return m_entries; }

    // A text in the source's escaped form (for listings).
    static std::string Escape(std::u16string_view text);
    // The key a name stands for: the bracketed key itself, or the fold of the name's id.
    static uint32_t KeyOf(std::string_view name);
    // The bracketed form of a key, "[6cf7036d]".
    static std::string KeyName(uint32_t key);

private:
    std::vector<Entry> m_entries;
};
