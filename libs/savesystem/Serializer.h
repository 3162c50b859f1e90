// What a serializer is handed for one part of one object, and the serializer interface the
// table picks per class: the default walks reflected members, a class may register its own.
#pragma once
#include <cstdint>

namespace ZUN::Metadata {
class Class;
}

namespace SaveSystem {

class BufferStream;

struct SerializeContext {
    BufferStream* pStream = nullptr;
    const ZUN::Metadata::Class* pClass = nullptr;
    const char* szMemberName = nullptr; // null for the base-class parts
    void* pObject = nullptr;
    int32_t iLevel = 0; // 0 the object's own class, 1 its parent, ...
    bool bTransient = false;
};

class ISerializer {
public:
    virtual void Serialize(SerializeContext& context) = 0;
    virtual ~ISerializer() = default;
};

// Calls a member function of the object, which moves its own fields in its own order.
template <typename T>
class MethodSerializer : public ISerializer {
public:
    using Method = void (T::*)(SerializeContext&);
    explicit MethodSerializer(Method method) : m_method(method) {}
    void Serialize(SerializeContext& context) override
    {
        if (context.pObject) (static_cast<T*>(context.pObject)->*m_method)(context);
    }

private:
    Method m_method;
};

} // namespace SaveSystem
