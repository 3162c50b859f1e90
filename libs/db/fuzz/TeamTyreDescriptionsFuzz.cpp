// Fuzz entry: any bytes as a teams' and as a tyres' graphic description file. A read is taken
// or refused with a reason; a refused read changes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "libs/db/QelTeamXmlParser.h"
#include "libs/db/QelTyreXmlParser.h"
#include "libs/xmllib/fuzz/RamXmlDocument.h"

namespace {

void TeamTyreDescriptionsRequire(bool condition)
{
    if (!condition) std::abort();
}

template <typename TList>
void ReadInto(const char* name)
{
    TList list;
    list.Add(ZUN::CObjectId("Before"), "Kept");
    std::string why;
    if (!list.Load(name, &why)) TeamTyreDescriptionsRequire(!why.empty() && list.GetCount() == 1 && list.Find(ZUN::CObjectId("Before")));
    list.Clear();
    TeamTyreDescriptionsRequire(list.GetCount() == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20)) return 0;
    static const char* const kName = "FuzzTeamsTyres.xml";
    if (!PutXmlDocument(kName, data, size)) return 0;
    ReadInto<QelTeamXmlParser>(kName);
    ReadInto<QelTyreXmlParser>(kName);
    CXR_RamDrive::GetInstance()->RemoveFile(kName);
    return 0;
}
