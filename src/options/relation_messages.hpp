// The messages of an operand with a relation or denominators that the reader refused.
#pragma once

#include <array>

#include "notation/relation.hpp"
#include "options/options.hpp"

namespace scomponi {

// The error as lines for standard error, as describe_operand_error gives them; `numbers`
// holds the digits the lines point into. The position for --json is relation_position.
error_lines describe_relation_error(const operand_relation& relation, std::array<char, 64>& numbers);
std::size_t relation_position(const operand_relation& relation);

} // namespace scomponi
