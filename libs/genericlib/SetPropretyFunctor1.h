// The setter objects of descriptor properties: one member setter of a class, called on a
// target object with a value read from text.
#pragma once
#include <type_traits>
#include <utility>

#include "libs/genericlib/PropertyValueText.h"

// The class through which an object reaches its setters. A class family declares
//   using PropertyRoot = Widget;
// once in its root; the register then passes objects as that root, and every setter
// finds its own class's part from there, whatever the inheritance.
template <typename C, typename = void>
struct PropertyRootOf {
    using type = C;
};
template <typename C>
struct PropertyRootOf<C, std::void_t<typename C::PropertyRoot>> {
    using type = typename C::PropertyRoot;
};

// The storage a value type is read into, and what the member receives from it.
template <typename V>
struct PropertyValueHolder {
    std::decay_t<V> value{};
    const std::decay_t<V>& Pass() const { return value; }
    std::decay_t<V>* Storage() { return &value; }
};
template <>
struct PropertyValueHolder<const char*> {
    ZUN::TString value;
    const char* Pass() const { return value.c_str(); }
    ZUN::TString* Storage() { return &value; }
};

class GSetFunctor {
public:
    GSetFunctor() = default;
    GSetFunctor(const GSetFunctor&) = default;
    GSetFunctor& operator=(const GSetFunctor&) = default;
    virtual ~GSetFunctor() = default;

    void Invoke() { Execute(); }
    // Nothing to do without a value.
    virtual void Execute() {}
    // Reads the text and calls the member on the target. kApplied when it read cleanly.
    virtual PropertyOutcome Invoke(const char* text) = 0;
    // The object as a pointer to its family's root (see PropertyRootOf), as void.
    virtual void SetTarget(void* root) = 0;
    virtual GSetFunctor* Clone() const = 0;
    PropertyOutcome Apply(const char* text) { return Invoke(text); }
};

template <typename C, typename V, typename R = void>
class GSetPropretyFunctor1 : public GSetFunctor {
public:
    using Member = R (C::*)(V);
    using Root = typename PropertyRootOf<C>::type;

    explicit GSetPropretyFunctor1(Member member = nullptr) : m_member(member) {}

    PropertyOutcome Invoke(const char* text) override
    {
        if (!m_target || !m_member) return PropertyOutcome::kUnknownProperty;
        PropertyValueHolder<V> holder;
        // Found in the value type's namespace when another library supplies the reading.
        const bool clean = ReadPropertyValue(text ? text : "", holder.Storage());
        (m_target->*m_member)(holder.Pass());
        if (clean) return PropertyOutcome::kApplied;
        return IsNameList() ? PropertyOutcome::kTruncated : PropertyOutcome::kUnreadable;
    }
    void SetTarget(void* root) override
    {
        m_target = root ? static_cast<C*>(static_cast<Root*>(root)) : nullptr;
    }
    GSetFunctor* Clone() const override { return new GSetPropretyFunctor1(*this); }
    void SetMember(Member member) { m_member = member; }
    C* GetTarget() const { return m_target; }

private:
    static constexpr bool IsNameList()
    {
        using T = std::decay_t<V>;
        return std::is_same_v<T, PropertyStringList32> || std::is_same_v<T, PropertyStringList64>;
    }

    C* m_target = nullptr;
    Member m_member;
};
