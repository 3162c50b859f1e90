// Bound callbacks: a receiver object and one of its member functions, called later for
// work completion, network message handlers and data requests. A functor can also keep
// one value per argument and be called later with those.
#pragma once
#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

namespace ZUN {

// The unbound callback interface.
template <typename R, typename... A>
class GRetFunctorBase {
public:
    virtual ~GRetFunctorBase() = default;
    // Calls with the stored arguments.
    virtual R Call() = 0;
    // Calls with the given arguments.
    virtual R operator()(A... args) = 0;
    // Stores the arguments for a later Call().
    virtual void SetArguments(A... args) = 0;
};

// Bound to a receiver of class C and its member function. Calling a functor without a
// receiver or function does nothing and returns a default value.
template <typename C, typename R, typename... A>
class GRetFunctorC : public GRetFunctorBase<R, A...> {
public:
    using Method = R (C::*)(A...);

    GRetFunctorC() = default;
    GRetFunctorC(C* receiver, Method method) : m_receiver(receiver), m_method(method) {}

    R Call() override
    {
        return std::apply([this](auto&... stored) { return Invoke(stored...); }, m_stored);
    }
    R operator()(A... args) override { return Invoke(std::forward<A>(args)...); }
    void SetArguments(A... args) override { m_stored = Stored(args...); }

    // With two or more arguments: the first given, the rest from the stored ones.
    template <typename First, size_t N = sizeof...(A)>
        requires(N >= 2)
    R CallWithFirst(First&& first)
    {
        return CallFirst(std::forward<First>(first), std::make_index_sequence<N - 1>());
    }

    void SetReceiver(C* receiver) { m_receiver = receiver; }
    C* GetReceiver() const { return m_receiver; }
    bool IsBound() const { return m_receiver && m_method; }

private:
    using Stored = std::tuple<std::decay_t<A>...>;

    template <typename... P>
    R Invoke(P&&... args)
    {
        if (!m_receiver || !m_method) {
            if constexpr (std::is_void_v<R>) return;
            else return R{};
        }
        return (m_receiver->*m_method)(std::forward<P>(args)...);
    }
    template <typename First, size_t... I>
    R CallFirst(First&& first, std::index_sequence<I...>)
    {
        return Invoke(std::forward<First>(first), std::get<I + 1>(m_stored)...);
    }

    C* m_receiver = nullptr;
    Method m_method = nullptr;
    Stored m_stored{};
};

using GFunctor = GRetFunctorBase<void>;
template <typename A1>
using GFunctor1 = GRetFunctorBase<void, A1>;
template <typename A1, typename A2>
using GFunctor2 = GRetFunctorBase<void, A1, A2>;
template <typename A1, typename A2, typename A3>
using GFunctor3 = GRetFunctorBase<void, A1, A2, A3>;
template <typename A1, typename A2, typename A3, typename A4>
using GFunctor4 = GRetFunctorBase<void, A1, A2, A3, A4>;

template <typename C>
using GFunctor0C = GRetFunctorC<C, void>;
template <typename C, typename A1>
using GFunctor1C = GRetFunctorC<C, void, A1>;
template <typename C, typename A1, typename A2>
using GFunctor2C = GRetFunctorC<C, void, A1, A2>;
template <typename C, typename A1, typename A2, typename A3>
using GFunctor3C = GRetFunctorC<C, void, A1, A2, A3>;
template <typename C, typename A1, typename A2, typename A3, typename A4>
using GFunctor4C = GRetFunctorC<C, void, A1, A2, A3, A4>;

template <typename R>
using GRetFunctor = GRetFunctorBase<R>;
template <typename R, typename A1>
using GRetFunctor1 = GRetFunctorBase<R, A1>;
template <typename C, typename R>
using GRetFunctor0C = GRetFunctorC<C, R>;
template <typename C, typename R, typename A1>
using GRetFunctor1C = GRetFunctorC<C, R, A1>;
template <typename C, typename R, typename A1, typename A2>
using GRetFunctor2C = GRetFunctorC<C, R, A1, A2>;

} // namespace ZUN
