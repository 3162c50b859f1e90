// The typed parameters of named commands (IObject::InvokeCommand): values chained one
// after the other for one call, each also listed by the manager that made it.
#pragma once
#include <cstddef>
#include <cstdint>

class IObject;
class CVariantMng;

class CommandParameter {
public:
    // Type codes of command parameters; other codes hold plain numbers (the state
    // machine's "SetEvent" takes numbers of types 2 and 3).
    enum : int32_t { kNone = 0, kText = 1, kInt = 2, kUInt = 3, kWideText = 6, kObject = 7 };

    int32_t GetType() const { return m_type; }
    const char* GetText() const { return m_type == kText ? static_cast<const char*>(m_pointer) : nullptr; }
    const char16_t* GetWideText() const { return m_type == kWideText ? static_cast<const char16_t*>(m_pointer) : nullptr; }
    IObject* GetObject() const { return m_type == kObject ? static_cast<IObject*>(m_pointer) : nullptr; }
    int64_t GetNumber() const { return m_number; }
    CommandParameter* GetNext() const { return m_pNextInCall; }
    void SetNext(CommandParameter* next) { m_pNextInCall = next; }

    // Frees an owned text, releases an object parameter, and leaves the parameter empty.
    void ClearValue();

private:
    friend class CVariantMng;
    int32_t m_type = kNone;
    void* m_pointer = nullptr;
    int64_t m_number = 0;
    bool m_bOwned = false;
    CommandParameter* m_pNextInCall = nullptr;
    CVariantMng* m_pManager = nullptr;
    CommandParameter* m_pPrevious = nullptr;
    CommandParameter* m_pNext = nullptr;
};

class CVariantMng {
public:
    CVariantMng() = default;
    CVariantMng(const CVariantMng&) = delete;
    CVariantMng& operator=(const CVariantMng&) = delete;
    // Destroys every parameter still listed.
    ~CVariantMng();

    // New parameters (null when allocation fails), listed by this manager. Texts are
    // copied; an object parameter is released when the parameter is destroyed.
    CommandParameter* NewText(const char* text);
    CommandParameter* NewWideText(const char16_t* text);
    CommandParameter* NewNumber(int32_t type, int64_t value);
    CommandParameter* NewObject(IObject* object);

    // The parameter at a position of a call's chain, or null when the chain is shorter.
    static CommandParameter* ParameterAt(CommandParameter* first, size_t position);
    static size_t ChainLength(const CommandParameter* first);
    // Destroys a chain from its last parameter back to the first: each value is cleared,
    // the parameter leaves its manager's list and is freed.
    static void DestroyChain(CommandParameter* first);
    // Takes a parameter off the manager's list (a parameter of another manager, or of
    // none, is left alone).
    bool Remove(CommandParameter* parameter);
    size_t GetCount() const { return m_count; }

private:
    CommandParameter* Add();
    // A parameter holding its own copy of a text of `bytes` bytes, terminator included.
    CommandParameter* AddOwnedCopy(int32_t type, const void* text, size_t bytes);

    CommandParameter* m_pFirst = nullptr;
    size_t m_count = 0;
};
