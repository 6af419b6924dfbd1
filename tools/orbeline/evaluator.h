// What the rooms of the language (built-ins, calls of routines) need of the running interpreter:
// the value of an expression, the variables, and help texts.
#pragma once

#include <string>

#include "orbeline/host.h"
#include "syntax.h"
#include "value.h"
#include "variables.h"

namespace orbeline::cli {

class Evaluator {
 public:
  virtual Value Evaluate(const Expr& e) = 0;
  // The variable a Name or Apply names (remembered in its node once found), or null.
  virtual Variable* FindVariable(const Expr& e) const = 0;
  // The address of the element of array v that the indexes of apply name (evaluated here).
  virtual void* ElementAddress(Variable& v, const Expr& apply) = 0;
  virtual std::string Help(const std::string& name) const = 0;
  // The control or form an argument names (Form1!Command1, Form1!List1(2), Form1); where says
  // which argument it is, for messages.
  virtual HostControl ResolveControl(const Expr& e, const std::string& where) = 0;

 protected:
  ~Evaluator() = default;
};

}  // namespace orbeline::cli
