// Reading records of text struct scripts through buffered files.
#include "libs/iolib/RWStruct.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "libs/genericlib/LittleEndian.h"
#include "libs/genericlib/Memory.h"
#include "libs/iolib/EnFile.h"
#include "platform/engine/String.h"

namespace {

// Fills caller memory with records read from text or binary struct files, guided by field
// descriptions. Opening a file takes a slot and ReadTag sets the slot's state to the matching row
// of this table, or -1. Read hands over to ReadRecord, which picks the text or binary reader;
// nested records come back to ReadRecord one level deeper. States 2 and 3 fix the kind for the
// file, while below 2 a digit in front of the record tells it. The records allocated for pointer
// fields are listed in m_made during one Read, so that a later value can free them again.
const char kTags[4][5] = {"TXT0", "BIN0", "TXT1", "BIN1"};
constexpr int kTokenSize = 200;

// One handler shared by all CRWStruct objects; while it is null, a missing file is treated as
// kIgnore.
CRWStruct::MissingFileHandler s_missingHandler = nullptr;

// Gives the distance between array elements: three kVector3 values start at bytes 0, 12 and 24.
// Text, unknown kinds and nested records without a usable description give 0, which callers must
// not take for a real element.
size_t ElementSize(const RWFieldDescriptor& f)
{
    switch (f.eType) {
    case RWFieldDescriptor::kHex:
    case RWFieldDescriptor::kInt:
    case RWFieldDescriptor::kFloat: return 4;
    case RWFieldDescriptor::kFlag:
    case RWFieldDescriptor::kChar:
    case RWFieldDescriptor::kByte: return 1;
    case RWFieldDescriptor::kShort: return 2;
    case RWFieldDescriptor::kVector3: return 12;
    case RWFieldDescriptor::kVector4: return 16;
    case RWFieldDescriptor::kStruct: return f.pNested && f.pNested->iSize > 0 ? size_t(f.pNested->iSize) : 0;
    case RWFieldDescriptor::kStructPtr: return sizeof(void*);
    default: return 0;
    }
}

// The name may fill szName without a terminator, hence the counted length. The match is exact and
// case-sensitive, so a name that was cut to fit the descriptor does not match the longer word in a
// script.
bool NameIs(const RWFieldDescriptor& f, const char* token)
{
    size_t n = 0;
    while (n < sizeof f.szName && f.szName[n]) ++n;
    return std::strlen(token) == n && std::memcmp(f.szName, token, n) == 0;
}

void SkipRestOfLine(CEnFile* file)
{
    int c;
    do {
        c = file->GetChar();
    } while (c != -1 && c != '\n');
}

// Consumes the character after a token, and the LF after a CR.
void ConsumeAfterToken(CEnFile* file)
{
    int c = file->GetChar();
    if (c == '\r') {
        int next = file->GetChar();
        // A lone CR ends the line by itself, so the character after it is put back. At the end of
        // the file there is nothing to put back.
        if (next != '\n' && next != -1) file->Seek(-1, 1);
    }
}

// Copied bytewise because a field's offset need not be aligned for a 32-bit store.
void Store32(uint8_t* at, uint32_t v) { std::memcpy(at, &v, 4); }

// The bytes a text field may fill, terminator included: its count when above 1, else (a
// text is one text whatever its count) the room up to the next field or the record's end. A
// count that passes that room is held to it.
size_t TextCapacity(const RWStructDescription& description, const RWFieldDescriptor& field)
{
    int64_t end = description.iSize > 0 ? description.iSize : 0;
    // Looks at every field, since the table need not be sorted by offset. In a 64-byte record with
    // a text at 8 and the next field at 40 the room is 32: a count of 16 gives 16, while counts of
    // 1 or 100 give 32.
    for (int32_t i = 0; i < description.iFieldCount && description.pFields; ++i) {
        const int32_t other = description.pFields[i].iOffset;
        if (other > field.iOffset && other < end) end = other;
    }
    const int64_t room = end > field.iOffset && field.iOffset >= 0 ? end - field.iOffset : 0;
    if (field.iCount > 1 && field.iCount < room) return size_t(field.iCount);
    return size_t(room);
}

// A text field: the bytes up to `end` (not kept), '\r' dropped when `dropCR`, cut to
// `capacity` and terminated.
void ReadTextUntil(CEnFile* file, uint8_t* at, size_t capacity, int end, bool dropCR)
{
    size_t kept = 0;
    int c;
    while ((c = file->GetChar()) != -1 && c != end) {
        if (dropCR && c == '\r') continue;
        // Bytes that do not fit are still consumed, so the file ends up behind the whole text.
        // With a capacity of 8, a 12-character text keeps 7 characters and the terminator.
        if (kept + 1 < capacity) at[kept++] = uint8_t(c);
    }
    if (capacity) at[kept] = 0;
}

} // namespace

void CRWStruct::SetMissingFileHandler(MissingFileHandler handler) { s_missingHandler = handler; }

// A null file pointer is what marks a slot as free, and TakeSlot depends on it.
void CRWStruct::Construct()
{
    for (int i = 0; i < kMaxFiles; ++i) {
        m_files[i] = nullptr;
        m_states[i] = -1;
    }
}

void CRWStruct::Destroy()
{
    for (int i = 0; i < kMaxFiles; ++i)
        if (m_files[i]) Close(i);
}

// Finds a slot but does not reserve it: it stays free until a file pointer is stored there, so a
// failed open has nothing to undo.
int CRWStruct::TakeSlot()
{
    for (int i = 0; i < kMaxFiles; ++i)
        if (!m_files[i]) {
            m_states[i] = -1;
            return i;
        }
    return -1;
}

void CRWStruct::ReadTag(int slot)
{
    CEnFile* file = m_files[slot];
    char tag[5] = {};
    m_states[slot] = -1;
    if (file->Read(tag, 1, 4) == 4)
        for (int row = 0; row < 4; ++row)
            if (std::memcmp(tag, kTags[row], 4) == 0) {
                m_states[slot] = row;
                return;
            }
    // Without a known tag the first bytes already belong to the data, so they are given back, and
    // state -1 makes ReadRecord look for a digit.
    file->Seek(0, 0);
}

// Returns the slot, -1 when all slots are taken, or -2 when the file cannot be opened. With
// `insist` the handler decides after each failure: kRetry tries again with a new file object,
// kAbort ends the process, and other answers give -2.
int CRWStruct::Open(const char* fileName, bool insist)
{
    int slot = TakeSlot();
    if (slot < 0) return -1;
    while (true) {
        CEnFile* file = CreateEnFile();
        if (file && file->Open(fileName, "rb")) {
            m_files[slot] = file;
            ReadTag(slot);
            return slot;
        }
        if (file) file->Release();
        if (!insist) return -2;
        MissingAnswer answer = s_missingHandler ? s_missingHandler(fileName) : kIgnore;
        if (answer == kAbort) std::exit(-1);
        if (answer != kRetry) return -2;
    }
}

int CRWStruct::OpenFromBuffer(const void* data, size_t size)
{
    int slot = TakeSlot();
    if (slot < 0) return -1;
    CEnFile* file = CreateEnFile();
    if (!file || !file->OpenFromBuffer(data, int64_t(size))) {
        if (file) file->Release();
        return -2;
    }
    m_files[slot] = file;
    ReadTag(slot);
    return slot;
}

// The range check for slot numbers from callers; a bad number and an empty slot both give null.
CEnFile* CRWStruct::FileAt(int slot) const { return slot >= 0 && slot < kMaxFiles ? m_files[slot] : nullptr; }

void CRWStruct::Close(int slot)
{
    if (!FileAt(slot)) return;
    m_files[slot]->Release();
    m_files[slot] = nullptr;
    m_states[slot] = -1;
}

int CRWStruct::GetState(int slot) const { return slot >= 0 && slot < kMaxFiles ? m_states[slot] : -1; }

// Below state 2 the kind is known only record by record, so counts and names between records are
// read there in binary form. The slot is not checked here, so callers go through FileAt first.
bool CRWStruct::IsTextScript(int slot) const { return m_states[slot] == 2 || m_states[slot] >= 4; }

// False means a bad slot, a null target, or the end of the file while looking for the leading
// digit. From state 2 up no digit is looked for, so the result is true.
bool CRWStruct::Read(int slot, void* target, const RWStructDescription& description, bool returnToStart)
{
    CEnFile* file = FileAt(slot);
    if (!file || !target) return false;
    // Pointers left from an earlier Read belong to its caller; if they stayed listed, this Read
    // could free them.
    m_made.clear();
    bool more = ReadRecord(file, slot, target, description, returnToStart, 0);
    // What is still pointed to belongs to the caller now.
    m_made.clear();
    return more;
}

bool CRWStruct::ReadRecord(CEnFile* file, int slot, void* target, const RWStructDescription& description,
                           bool returnToStart, int depth)
{
    const int64_t start = file->Tell();
    const int stateBefore = m_states[slot];
    bool binary;
    if (m_states[slot] < 2) {
        int c;
        // Everything before the digit is passed over, line ends of the previous record included.
        // Nested records in such a file carry a digit of their own, because they come through here
        // too.
        do {
            c = file->GetChar();
        } while (c != -1 && !(c >= '0' && c <= '9'));
        if (c == -1) return false;
        m_states[slot] = c - '0';
        binary = c == '1';
    } else {
        binary = m_states[slot] == 3;
    }
    uint8_t* record = static_cast<uint8_t*>(target);
    if (binary) {
        ReadBinaryRecord(file, slot, record, description, depth);
        return true;
    }
    ReadTextRecord(file, slot, record, description, depth);
    if (returnToStart) {
        file->Seek(start, 0);
        // The state goes back with the position. If a digit '2' had turned state 0 into 2, the
        // next read would not look for a digit and would take the "2" for a field name.
        m_states[slot] = stateBefore;
    }
    return true;
}

// Fields are found by name, so a script may list them in another order or leave some out, and
// those keep what the target held. A name given twice is read twice and the later value stays. The
// record ends at "EndStruct" or at the end of the file.
void CRWStruct::ReadTextRecord(CEnFile* file, int slot, uint8_t* target, const RWStructDescription& description,
                               int depth)
{
    char token[kTokenSize];
    if (!file->ReadToken(token, kTokenSize)) return;
    while (std::strncmp(token, "//", 2) == 0 || std::strncmp(token, "@@", 2) == 0) {
        SkipRestOfLine(file);
        if (!file->ReadToken(token, kTokenSize)) return;
    }
    ConsumeAfterToken(file);
    while (std::strcmp(token, "EndStruct") != 0) {
        const RWFieldDescriptor* field = nullptr;
        for (int32_t i = 0; i < description.iFieldCount && description.pFields; ++i)
            if (NameIs(description.pFields[i], token)) {
                field = &description.pFields[i];
                break;
            }
        if (field) {
            file->SkipChars(" \t", 1);
            ReadTextField(file, slot, target + field->iOffset, *field, TextCapacity(description, *field), depth);
        } else {
            // An unknown name costs only its line, and so does a comment line between fields, as
            // its first word matches no field.
            SkipRestOfLine(file);
        }
        file->SkipChars(" \t\r\n", 1);
        // A token ends at a blank, a tab or a line end.
        if (file->ReadText(token, kTokenSize, " \t\r\n", 0, false) == 0) return;
        ConsumeAfterToken(file);
    }
}

void CRWStruct::ReadTextField(CEnFile* file, int slot, uint8_t* at, const RWFieldDescriptor& field, size_t capacity,
                              int depth)
{
    const size_t size = ElementSize(field);
    if (field.eType == RWFieldDescriptor::kText) {
        ReadTextUntil(file, at, capacity, '\n', true); // the rest of the line
        return;
    }
    for (int32_t i = 0; i < field.iCount; ++i) {
        uint8_t* e = at + size_t(i) * size;
        switch (field.eType) {
        case RWFieldDescriptor::kHex: {
            int v = 0;
            file->ReadHex(&v);
            Store32(e, uint32_t(v));
            break;
        }
        case RWFieldDescriptor::kInt: {
            int v = 0;
            file->ReadInt(&v);
            Store32(e, uint32_t(v));
            break;
        }
        case RWFieldDescriptor::kFloat:
        case RWFieldDescriptor::kVector3:
        case RWFieldDescriptor::kVector4: {
            const int n = field.eType == RWFieldDescriptor::kFloat ? 1 : field.eType == RWFieldDescriptor::kVector3 ? 3 : 4;
            for (int k = 0; k < n; ++k) {
                float v = 0;
                file->ReadFloat(&v);
                if (!std::isfinite(v)) {
                    // A value that is not finite leaves the component as it was and notes the
                    // field's name, once per refused component. The length is bounded because the
                    // name may lack a terminator.
                    m_refused.emplace_back(field.szName, ::strnlen(field.szName, sizeof field.szName));
                    continue;
                }
                std::memcpy(e + 4 * k, &v, 4);
            }
            break;
        }
        case RWFieldDescriptor::kFlag: {
            // Only the character '0' gives 0; any other, 'N' included, gives 1.
            char c = '0';
            file->ReadChar(&c);
            *e = c != '0' ? 1 : 0;
            break;
        }
        case RWFieldDescriptor::kChar: {
            char c = 0;
            file->ReadChar(&c);
            *e = uint8_t(c);
            break;
        }
        case RWFieldDescriptor::kShort: {
            int v = 0;
            file->ReadInt(&v);
            // Keeps the low 16 bits, so 70000 is stored as 4464; kByte likewise keeps the low 8,
            // and 300 becomes 44.
            int16_t s = int16_t(v);
            std::memcpy(e, &s, 2);
            break;
        }
        case RWFieldDescriptor::kByte: {
            int v = 0;
            file->ReadInt(&v);
            *e = uint8_t(v);
            break;
        }
        case RWFieldDescriptor::kStruct:
            if (size) ReadNested(file, slot, e, field, depth);
            break;
        case RWFieldDescriptor::kStructPtr: {
            char token[kTokenSize];
            // The word only tells whether a record follows: NULL in any letter case means none,
            // and any other word is dropped and the record read.
            if (file->ReadToken(token, kTokenSize))
                ReadPointedRecord(file, slot, e, field, depth, !ZUN::EqualsNoCaseAscii(token, "NULL"));
            break;
        }
        default:
            return; // unknown kinds are not read
        }
    }
}

// Binary records carry no names, so the order of the description is the order in the file.
// Reordering, adding or removing a field changes how existing files are read.
void CRWStruct::ReadBinaryRecord(CEnFile* file, int slot, uint8_t* target, const RWStructDescription& description,
                                 int depth)
{
    for (int32_t i = 0; i < description.iFieldCount && description.pFields; ++i) {
        const RWFieldDescriptor& field = description.pFields[i];
        ReadBinaryField(file, slot, target + field.iOffset, field, TextCapacity(description, field), depth);
    }
}

void CRWStruct::ReadBinaryField(CEnFile* file, int slot, uint8_t* at, const RWFieldDescriptor& field, size_t capacity,
                                int depth)
{
    const size_t size = ElementSize(field);
    if (field.eType == RWFieldDescriptor::kText) {
        ReadTextUntil(file, at, capacity, 0, false); // up to and including a zero byte
        return;
    }
    for (int32_t i = 0; i < field.iCount; ++i) {
        uint8_t* e = at + size_t(i) * size;
        switch (field.eType) {
        case RWFieldDescriptor::kHex:
        case RWFieldDescriptor::kInt:
        case RWFieldDescriptor::kFloat:
        case RWFieldDescriptor::kShort:
        case RWFieldDescriptor::kByte:
        case RWFieldDescriptor::kChar:
        case RWFieldDescriptor::kVector3:
        case RWFieldDescriptor::kVector4:
            // A value cut off by the end of the file becomes zero as a whole instead of keeping a
            // part of its bytes.
            if (file->Read(e, int64_t(size), 1) != 1) std::memset(e, 0, size);
            break;
        case RWFieldDescriptor::kFlag: {
            uint8_t b = 0;
            file->Read(&b, 1, 1);
            *e = b ? 1 : 0;
            break;
        }
        case RWFieldDescriptor::kStruct:
            if (size) ReadNested(file, slot, e, field, depth);
            break;
        case RWFieldDescriptor::kStructPtr: {
            uint8_t b = 0;
            file->Read(&b, 1, 1);
            ReadPointedRecord(file, slot, e, field, depth, b != 0);
            break;
        }
        default:
            // The size of an unknown kind is not known, so nothing is consumed for it.
            return;
        }
    }
}

// A pointer that is not null is taken as the caller's record and filled in place, so the target's
// pointer fields must be null or valid before a read. Otherwise a zeroed record is allocated,
// which has to be freed with MemFreeAligned.
void* CRWStruct::NestedTarget(uint8_t* slotAddress, const RWFieldDescriptor& field)
{
    void* current = nullptr;
    std::memcpy(&current, slotAddress, sizeof current);
    if (current) return current;
    if (!field.pNested || field.pNested->iSize <= 0) return nullptr;
    void* record = MemAllocAligned(size_t(field.pNested->iSize), 32);
    if (!record) return nullptr;
    std::memset(record, 0, size_t(field.pNested->iSize));
    std::memcpy(slotAddress, &record, sizeof record);
    m_made.push_back(record);
    return record;
}

// Tells whether this Read allocated the record and strikes it off the list, so it cannot be freed
// a second time. The last entry fills the gap, as the order has no meaning.
bool CRWStruct::TakeMade(void* record)
{
    for (size_t i = 0; i < m_made.size(); ++i)
        if (m_made[i] == record) {
            m_made[i] = m_made.back();
            m_made.pop_back();
            return true;
        }
    return false;
}

void CRWStruct::FreeMadeWithin(uint8_t* record, const RWStructDescription* description, int depth)
{
    // The depth limit ends the walk for descriptions that contain themselves.
    if (!description || !description->pFields || depth > kMaxNesting) return;
    for (int32_t i = 0; i < description->iFieldCount; ++i) {
        const RWFieldDescriptor& f = description->pFields[i];
        if (f.eType != RWFieldDescriptor::kStruct && f.eType != RWFieldDescriptor::kStructPtr) continue;
        const size_t size = ElementSize(f);
        for (int32_t k = 0; size && k < f.iCount; ++k) {
            uint8_t* e = record + f.iOffset + size_t(k) * size;
            if (f.eType == RWFieldDescriptor::kStruct) {
                // An embedded record is part of its parent's memory, so it is searched for
                // pointers but not freed itself.
                FreeMadeWithin(e, f.pNested, depth + 1);
                continue;
            }
            void* pointed = nullptr;
            std::memcpy(&pointed, e, sizeof pointed);
            if (pointed && TakeMade(pointed)) {
                // What the record points at is freed first, because its pointers cannot be read
                // once its own memory is gone. Records supplied by the caller fail TakeMade and
                // are left alone.
                FreeMadeWithin(static_cast<uint8_t*>(pointed), f.pNested, depth + 1);
                MemFreeAligned(pointed);
                std::memset(e, 0, sizeof pointed);
            }
        }
    }
}

void CRWStruct::ReadPointedRecord(CEnFile* file, int slot, uint8_t* slotAddress, const RWFieldDescriptor& field,
                                  int depth, bool present)
{
    if (!present) {
        // A record this read made for the pointer (a value earlier in the same record) is
        // freed with those it made inside it; one the caller gave is only let go.
        void* current = nullptr;
        std::memcpy(&current, slotAddress, sizeof current);
        if (current && TakeMade(current)) {
            FreeMadeWithin(static_cast<uint8_t*>(current), field.pNested, depth + 1);
            MemFreeAligned(current);
        }
        std::memset(slotAddress, 0, sizeof(void*));
        return;
    }
    // Nothing is allocated for a record that lies too deep to be read.
    if (depth + 1 > kMaxNesting) return;
    if (void* nested = NestedTarget(slotAddress, field)) ReadNested(file, slot, nested, field, depth);
}

bool CRWStruct::ReadNested(CEnFile* file, int slot, void* target, const RWFieldDescriptor& field, int depth)
{
    if (!field.pNested || depth + 1 > kMaxNesting) return false;
    // Never returns to the start, since the outer record goes on reading right behind the nested
    // one.
    return ReadRecord(file, slot, target, *field.pNested, false, depth + 1);
}

int32_t CRWStruct::ReadCount(int slot)
{
    CEnFile* file = FileAt(slot);
    if (!file) return 0;
    if (IsTextScript(slot)) {
        int v = 0;
        file->ReadInt(&v);
        return v;
    }
    // Starts as zeros, so a missing count reads as 0. The bytes 5, 1, 0, 0 give 261 on any
    // machine.
    uint8_t b[4] = {};
    file->Read(b, 1, 4);
    return int32_t(ZUN::LoadLittleEndian<uint32_t>(b));
}

// Returns the length without the terminator. In text a name is a whole line; the line is consumed
// even when `out` holds only its beginning.
int CRWStruct::ReadName(int slot, char* out, size_t size)
{
    CEnFile* file = FileAt(slot);
    if (!file || !out || size == 0) return 0;
    size_t kept = 0;
    if (IsTextScript(slot)) {
        int c;
        while ((c = file->GetChar()) != -1 && c != '\n')
            if (kept + 1 < size) out[kept++] = char(c);
        while (kept > 0 && (out[kept - 1] == '\r' || out[kept - 1] == '\n')) --kept;
    } else {
        char field[kNameSize] = {};
        // The full fixed-size field is taken however short the name or `size` is, which leaves the
        // file at the data behind it.
        file->Read(field, 1, kNameSize);
        while (kept + 1 < size && kept < kNameSize && field[kept]) {
            out[kept] = field[kept];
            ++kept;
        }
    }
    out[kept] = 0;
    return int(kept);
}

// On a match the file stands right behind the name, ready for ReadCount or Read. After a miss it
// stays where the search stopped and is not moved back.
bool CRWStruct::SkipToName(int slot, const char* name)
{
    CEnFile* file = FileAt(slot);
    if (!file || !name) return false;
    char buffer[kNameSize];
    while (!file->IsEof()) {
        const int64_t before = file->Tell();
        ReadName(slot, buffer, sizeof buffer);
        // The buffer holds at most kNameSize - 1 characters, so a longer `name` finds no match.
        if (std::strcmp(buffer, name) == 0) return true;
        // A file cut short while it is open stops giving bytes before the end it was opened
        // with: the search ends there instead of reading nothing for ever.
        if (file->Tell() == before) return false;
    }
    return false;
}
