// The operators of the language over values, as the host computes them: the widening of types,
// whole-number overflow, Currency kept exact, comparisons of strings by their bytes.
#pragma once

#include <string_view>

#include "value.h"

namespace orbeline::cli {

// Where an operator's errors are reported: the operator, and each operand.
struct OperatorColumns {
  int op = 0, left = 0, right = 0;
};

// op is "-", "+" or "NOT".
Value ApplyUnary(std::string_view op, const Value& v, OperatorColumns at);
// op is one of ^ * / \ MOD + - & = <> < > <= >= AND OR XOR EQV IMP.
Value ApplyBinary(std::string_view op, const Value& a, const Value& b, OperatorColumns at);

}  // namespace orbeline::cli
