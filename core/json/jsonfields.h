#pragma once

#include "json/jsondocument.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// The values of the wanted keys of one JSON object, found in a single pass over its members. A key
// given twice takes its last value, as Qt's reader did.
template <std::size_t N> class JsonFields
{
public:
    using Element = JsonDocument::Element;
    using Keys = std::array<std::string_view, N>;

    // No object reads as an object without members.
    JsonFields(const std::optional<simdjson::dom::object> &object, const Keys &keys)
    {
        if (object)
            collect(*object, keys);
    }

    JsonFields(simdjson::dom::object object, const Keys &keys) { collect(object, keys); }

    [[nodiscard]] std::optional<Element> operator[](std::size_t i) const
    {
        return (m_present >> i) & 1 ? std::optional(m_values[i]) : std::nullopt;
    }

private:
    void collect(simdjson::dom::object object, const Keys &keys)
    {
        static_assert(N <= 64);
        for (const auto member : object) {
            const std::string_view key = member.key;
            for (std::size_t i = 0; i < N; ++i) {
                if (key.size() == keys[i].size() && key == keys[i]) {
                    m_values[i] = member.value;
                    m_present |= std::uint64_t(1) << i;
                    break;
                }
            }
        }
    }

    std::array<Element, N> m_values {};
    std::uint64_t m_present = 0;
};

// One key looked up by a pass over the object (last value of a repeated key).
[[nodiscard]] std::optional<JsonDocument::Element> jsonMember(simdjson::dom::object object, std::string_view key);
