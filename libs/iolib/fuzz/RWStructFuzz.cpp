// Fuzz entry: any bytes as a text struct script, read with a description that holds every
// kind of field. Text fields are bounded by their capacity and nesting by its limit.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "libs/genericlib/Memory.h"
#include "libs/iolib/RWStruct.h"

namespace {

// Reads up to 64 records in a row from one script held in memory, so that each read starts where
// the last one stopped. The description tables tie script names to offsets in Record and Inner,
// and Inner refers to itself to allow nested chains. Structures the reader allocates belong to the
// caller, which frees them after each round.
struct Inner {
    float fValue;
    int32_t iFlags;
    Inner* pNext;
};

struct Record {
    int32_t iHex;
    int32_t iInt;
    float fFloat;
    char bFlag;
    char cChar;
    int16_t sShort;
    int8_t yByte;
    char szText[16];
    float vVector3[2][3];
    float vVector4[4];
    Inner oInner;
    Inner* pInner;
};

RWFieldDescriptor g_innerFields[] = {
    {"Value", RWFieldDescriptor::kFloat, offsetof(Inner, fValue), nullptr, 1},
    {"Flags", RWFieldDescriptor::kHex, offsetof(Inner, iFlags), nullptr, 1},
    {"Next", RWFieldDescriptor::kStructPtr, offsetof(Inner, pNext), nullptr, 1},
};
RWStructDescription g_inner = {sizeof(Inner), 3, g_innerFields};

const RWFieldDescriptor kFields[] = {
    {"Hex", RWFieldDescriptor::kHex, offsetof(Record, iHex), nullptr, 1},
    {"Int", RWFieldDescriptor::kInt, offsetof(Record, iInt), nullptr, 1},
    {"Float", RWFieldDescriptor::kFloat, offsetof(Record, fFloat), nullptr, 1},
    {"Flag", RWFieldDescriptor::kFlag, offsetof(Record, bFlag), nullptr, 1},
    {"Char", RWFieldDescriptor::kChar, offsetof(Record, cChar), nullptr, 1},
    {"Short", RWFieldDescriptor::kShort, offsetof(Record, sShort), nullptr, 1},
    {"Byte", RWFieldDescriptor::kByte, offsetof(Record, yByte), nullptr, 1},
    {"Text", RWFieldDescriptor::kText, offsetof(Record, szText), nullptr, sizeof(Record::szText)},
    {"Vector3", RWFieldDescriptor::kVector3, offsetof(Record, vVector3), nullptr, 2},
    {"Vector4", RWFieldDescriptor::kVector4, offsetof(Record, vVector4), nullptr, 1},
    {"Inner", RWFieldDescriptor::kStruct, offsetof(Record, oInner), &g_inner, 1},
    {"Pointer", RWFieldDescriptor::kStructPtr, offsetof(Record, pInner), &g_inner, 1},
    {"Unknown", 42, 0, nullptr, 1},
};
// The count is kept by hand and has to match the 13 rows of kFields, as the 3 in g_inner matches
// its own table.
const RWStructDescription kRecord = {sizeof(Record), 13, kFields};

void FreeChain(Inner* inner)
{
    while (inner) {
        // Fetched before the node is freed, because its memory can't be read afterwards.
        Inner* next = inner->pNext;
        MemFreeAligned(inner);
        inner = next;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The field table is defined before g_inner and can't name it in its initializer, so the loop
    // in the description is closed here, before the first read.
    g_innerFields[2].pNested = &g_inner;
    CRWStruct rw;
    int slot = rw.OpenFromBuffer(data, size);
    if (slot < 0) return 0;
    for (int i = 0; i < 64; ++i) {
        Record r;
        // Pointers that a read leaves alone must be null, or FreeChain would follow garbage.
        std::memset(&r, 0, sizeof r);
        bool more = rw.Read(slot, &r, kRecord, i % 3 == 1);
        // oInner is part of the record itself, so only what hangs from it is freed; pInner is an
        // allocation of its own and is freed with its chain.
        FreeChain(r.oInner.pNext);
        FreeChain(r.pInner);
        if (!more) break;
    }
    char name[64];
    rw.ReadName(slot, name, sizeof name);
    rw.ReadCount(slot);
    rw.SkipToName(slot, "Name");
    return 0;
}
