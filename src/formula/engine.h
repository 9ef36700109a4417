// Where the windows take their evaluator controls from: one factory, set by
// the program at start to its own engine and by tests to a recording fake.
//
//   formula::setEngineFactory([] { return orveval::makeControl(); });   // start-up
//   std::unique_ptr<orveval::FormulaControl> c = formula::newEngine();
#pragma once

#include <functional>
#include <memory>

#include "orveval/formulacontrol.h"

namespace formula {

using EngineFactory = std::function<std::unique_ptr<orveval::FormulaControl>()>;

// Replaces the factory; returns the one it replaces.
EngineFactory setEngineFactory(EngineFactory factory);

// A new control, with an empty stack, from the factory. Without a factory
// the program was not started properly: std::logic_error.
std::unique_ptr<orveval::FormulaControl> newEngine();

}  // namespace formula
