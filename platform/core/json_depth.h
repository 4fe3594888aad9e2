#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// A counting pass over JSON text from outside the program, to run before building a tree of
/// it: code that walks a tree recursively (copying, converting) overflows the stack on a few
/// hundred kilobytes of "[[[[". Returns why the text is refused when arrays and objects nest
/// deeper than `maxDepth` (the top level counts 1); nullopt otherwise, syntax errors included,
/// which are left to the parse that follows.
std::optional<std::string> jsonNestingError(std::string_view text, int maxDepth);

} // namespace engine
