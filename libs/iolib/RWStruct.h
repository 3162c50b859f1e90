// Text struct scripts: records read from script files (vehicle sound scripts, the language
// table of the settings ...) whose layout the caller describes with a table of fields.
//
// A script may start with a 4-character tag: "TXT0" or "BIN0" (every record starts with a
// format digit: 1 binary, any other digit text), "TXT1" (text records without digits) or
// "BIN1" (binary records without digits); a file without tag reads like "TXT0". In text
// form a record is lines of a field name, blanks and the field's values, ended by the name
// "EndStruct"; lines before the first field starting with "//" or "@@" are comments, and a
// name that matches no field skips its line. In binary form the fields follow one another
// in table order (numbers little-endian).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CEnFile;

struct RWStructDescription;

// One field of a record: where it goes in the target and how it is written in a script.
struct RWFieldDescriptor {
    enum Type : int32_t {
        kHex = 0,        // 32-bit integer; text "0x1F"
        kInt = 1,        // 32-bit integer; text decimal
        kFloat = 2,      // float
        kFlag = 3,       // byte: 1 unless the character (text) or byte (binary) is '0' / 0
        kChar = 4,       // one character
        kShort = 5,      // 16-bit integer; text decimal
        kByte = 6,       // 8-bit integer; text decimal
        kText = 7,       // text: the rest of the line (text) or bytes up to a zero (binary)
        kVector3 = 8,    // three floats
        kVector4 = 9,    // four floats
        kStruct = 10,    // a nested record in place
        kStructPtr = 11, // a pointer to a nested record; "NULL" (text) or byte 0 (binary) for none
    };

    char szName[32];
    int32_t eType;
    int32_t iOffset;                  // byte offset in the target record
    const RWStructDescription* pNested; // for kStruct and kStructPtr
    // Elements read one after the other. A kText field is one text whatever its count; a
    // count above 1 is its capacity in bytes, terminator included, and otherwise the text may
    // fill the bytes up to the next field's offset or the record's end. A longer text is cut
    // (and the rest of it skipped).
    int32_t iCount;
};

struct RWStructDescription {
    int32_t iSize;       // bytes of one record (a new record of kStructPtr is this large)
    int32_t iFieldCount;
    const RWFieldDescriptor* pFields;
};

class CRWStruct {
public:
    static constexpr int kMaxFiles = 10;
    // Nested records deeper than this are not read (a script describing a chain of pointers
    // would otherwise nest without end).
    static constexpr int kMaxNesting = 32;
    static constexpr size_t kNameSize = 261;

    // What the user answers when a script that must exist is missing.
    enum MissingAnswer { kAbort, kRetry, kIgnore };
    using MissingFileHandler = MissingAnswer (*)(const char* fileName);
    // Installs the question asked for a missing script opened with `insist`; without one the
    // answer is "ignore" (the game runs headless).
    static void SetMissingFileHandler(MissingFileHandler handler);

    CRWStruct() { Construct(); }
    ~CRWStruct() { Destroy(); }
    CRWStruct(const CRWStruct&) = delete;
    CRWStruct& operator=(const CRWStruct&) = delete;

    void Construct();
    void Destroy();

    // The slot of the opened script, -1 when all 10 slots are in use, -2 when it cannot be
    // opened (with `insist` the handler is asked first: retry, ignore, or abort, which ends
    // the program with exit code -1).
    int Open(const char* fileName, bool insist);
    // A script held in memory (not copied; it must outlive the slot).
    int OpenFromBuffer(const void* data, size_t size);
    void Close(int slot);

    // Reads one record into the target. False only when the file ends while looking for a
    // record's format digit (or for a bad slot). With `returnToStart`, a text record is
    // read and the file then put back where the record began.
    bool Read(int slot, void* target, const RWStructDescription& description, bool returnToStart = false);
    // A record count: decimal in text scripts ("TXT1"), else 4 bytes.
    int32_t ReadCount(int slot);
    // A name: a line in text scripts, else a field of 261 bytes; at most size - 1 characters
    // are kept. Returns the length kept.
    int ReadName(int slot, char* out, size_t size);
    // Reads names until one equals `name`; false at the end of the file.
    bool SkipToName(int slot, const char* name);

    // The slot's state: its tag's row (0 "TXT0", 1 "BIN0", 2 "TXT1", 3 "BIN1"), -1 without
    // tag, or the last format digit read.
    int GetState(int slot) const;

    // The fields whose text value was refused, by name, in the order read: a number too large
    // for a float (it would read as infinity) leaves its field as it was.
    const std::vector<std::string>& GetRefusedFields() const { return m_refused; }

private:
    int TakeSlot();
    // The slot's open file; null for a slot out of range or not in use.
    CEnFile* FileAt(int slot) const;
    void ReadTag(int slot);
    bool IsTextScript(int slot) const;
    bool ReadRecord(CEnFile* file, int slot, void* target, const RWStructDescription& description, bool returnToStart,
                    int depth);
    void ReadTextRecord(CEnFile* file, int slot, uint8_t* target, const RWStructDescription& description, int depth);
    void ReadBinaryRecord(CEnFile* file, int slot, uint8_t* target, const RWStructDescription& description, int depth);
    // `capacity`: the bytes a text field may fill.
    void ReadTextField(CEnFile* file, int slot, uint8_t* at, const RWFieldDescriptor& field, size_t capacity,
                       int depth);
    void ReadBinaryField(CEnFile* file, int slot, uint8_t* at, const RWFieldDescriptor& field, size_t capacity,
                         int depth);
    bool ReadNested(CEnFile* file, int slot, void* target, const RWFieldDescriptor& field, int depth);
    // A struct pointer: cleared when the script says there is no record, else the record read
    // into the one it points to (made when null).
    void ReadPointedRecord(CEnFile* file, int slot, uint8_t* slotAddress, const RWFieldDescriptor& field, int depth,
                           bool present);
    void* NestedTarget(uint8_t* slotAddress, const RWFieldDescriptor& field);
    // Whether the record was made by the read under way (it is then forgotten).
    bool TakeMade(void* record);
    // Frees the records the read under way made for the pointers inside a record.
    void FreeMadeWithin(uint8_t* record, const RWStructDescription* description, int depth);

    CEnFile* m_files[kMaxFiles];
    int m_states[kMaxFiles];
    // The records made by the read under way, until it returns.
    std::vector<void*> m_made;
    std::vector<std::string> m_refused;
};
