/*
 * Keeps name and value pairs in one array sorted by name, where Set and Get cut the name the same
 * way and then find its place with the same binary search.
 */
#include "fsm/FSMParameterList.h"

#include <algorithm>
#include <cstring>

namespace {

// Leaves one byte for the terminator: a name of 70 characters becomes 63, and two names that agree
// in their first 63 share one entry.
std::string_view Cut(std::string_view name)
{
    return name.substr(0, std::min(name.size(), FSMParameterList::kNameCapacity - 1));
}

} // namespace

ZUN_METADATA_DEFINE(FSMParameterList::Parameter, "FSMParameterList::Parameter")
{
    c.Member("Name", &Parameter::Name);
    c.Member("Value", &Parameter::Value);
}

ZUN_METADATA_DEFINE(FSMParameterList, "FSMParameterList")
{
    c.Member("Parameters", &FSMParameterList::Parameters);
}

FSMParameterList::FSMParameterList()
{
    Parameters.Reserve(kReserved);
}

size_t FSMParameterList::LowerBound(std::string_view name) const
{
    size_t low = 0, high = Parameters.Count();
    while (low < high) {
        const size_t mid = (low + high) / 2;
        if (std::string_view(Parameters[mid].Name) < name) low = mid + 1;
        else high = mid;
    }
    return low;
}

bool FSMParameterList::Set(std::string_view name, bool value)
{
    name = Cut(name);
    const size_t at = LowerBound(name);
    if (at < Parameters.Count() && std::string_view(Parameters[at].Name) == name) {
        Parameters[at].Value = value;
        return true;
    }
    Parameter added;
    // Name starts zero-filled and the cut name has at most 63 bytes, so the copy stays terminated
    // without writing a zero.
    std::memcpy(added.Name, name.data(), name.size());
    added.Value = value;
    return Parameters.InsertAt(at, added) != nullptr;
}

bool FSMParameterList::Get(std::string_view name, bool& o_value) const
{
    name = Cut(name);
    const size_t at = LowerBound(name);
    if (at >= Parameters.Count() || std::string_view(Parameters[at].Name) != name) return false;
    o_value = Parameters[at].Value;
    return true;
}
