#pragma once

#include "common/nuvoerror.h"

#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

// Either a value or the NuvoError that kept it from being made: the core's failures travel as
// values, so coroutines can hand them back without exceptions.
//
//     Result<QByteArray> r = co_await http.data(url, 15);
//     if (!r)
//         co_return r.error();
//     use(r.value());
//
// Both a T and a NuvoError convert implicitly, so `co_return bytes;` and
// `co_return NuvoError::timeout();` both work. value() on a failure (or error() on a success) is a
// programming error.
template <typename T> class [[nodiscard]] Result
{
    static_assert(!std::is_same_v<std::remove_cvref_t<T>, NuvoError>, "a Result of an error is ambiguous");

public:
    Result(const T &value)
        : m_state(std::in_place_index<0>, value)
    {
    }
    Result(T &&value)
        : m_state(std::in_place_index<0>, std::move(value))
    {
    }
    Result(NuvoError error)
        : m_state(std::in_place_index<1>, std::move(error))
    {
    }

    [[nodiscard]] bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }

    [[nodiscard]] const T &value() const & { return std::get<0>(m_state); }
    [[nodiscard]] T &value() & { return std::get<0>(m_state); }
    [[nodiscard]] T &&value() && { return std::get<0>(std::move(m_state)); }
    [[nodiscard]] const NuvoError &error() const { return std::get<1>(m_state); }

    bool operator==(const Result &) const = default;

private:
    std::variant<T, NuvoError> m_state;
};

// A success that carries nothing.
template <> class [[nodiscard]] Result<void>
{
public:
    Result() = default;
    Result(NuvoError error)
        : m_error(std::move(error))
    {
    }

    [[nodiscard]] bool ok() const { return !m_error; }
    explicit operator bool() const { return ok(); }
    [[nodiscard]] const NuvoError &error() const { return *m_error; }

    bool operator==(const Result &) const = default;

private:
    std::optional<NuvoError> m_error;
};
