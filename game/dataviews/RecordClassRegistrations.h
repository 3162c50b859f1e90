// Every menu record class, built at start-up in one list: the views and data packages
// find them by name before any page made a record, and the page controllers register
// their records with these classes.
#pragma once
#include <cstddef>

namespace ZUN::Metadata {
class Class;
}

namespace DataView {

struct RecordClasses {
    ZUN::Metadata::Class* const* classes;
    size_t count;
    ZUN::Metadata::Class* const* begin() const { return classes; }
    ZUN::Metadata::Class* const* end() const { return classes + count; }
};

// The classes of the menu records, in the order of their families (options, vehicles,
// rallies, set-ups, results, online, photos, catalogue), each built once.
const RecordClasses& GetRecordClasses();

} // namespace DataView
