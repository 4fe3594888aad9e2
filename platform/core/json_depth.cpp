#include "platform/core/json_depth.h"

#include <cstddef>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

// A SAX handler that keeps nothing but the depth, and stops the parse at the first container
// past the limit (the parser itself keeps its state in a vector, not on the stack).
struct DepthCounter : nlohmann::json_sax<nlohmann::json> {
    int maxDepth = 0;
    int depth = 0;
    bool tooDeep = false;

    bool open() {
        if (++depth > maxDepth) {
            tooDeep = true;
            return false;
        }
        return true;
    }
    bool close() {
        --depth;
        return true;
    }

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return open(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }
};

} // namespace

std::optional<std::string> jsonNestingError(std::string_view text, int maxDepth) {
    DepthCounter counter;
    counter.maxDepth = maxDepth;
    nlohmann::json::sax_parse(text.begin(), text.end(), &counter, nlohmann::json::input_format_t::json,
                              /*strict=*/false);
    if (counter.tooDeep)
        return "arrays and objects nest deeper than " + std::to_string(maxDepth) + " levels";
    return std::nullopt;
}

} // namespace engine
