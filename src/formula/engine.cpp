/*
 * Keeps one process-wide engine factory in a function-local static: setEngineFactory swaps it, and
 * newEngine calls it or throws when none is set.
 */
#include "formula/engine.h"

#include <stdexcept>
#include <utility>

namespace formula {

namespace {
EngineFactory& factory() {
  static EngineFactory f;
  return f;
}
}  // namespace

EngineFactory setEngineFactory(EngineFactory f) { return std::exchange(factory(), std::move(f)); }

std::unique_ptr<orveval::FormulaControl> newEngine() {
  if (!factory()) throw std::logic_error("no evaluator engine installed");
  return factory()();
}

}  // namespace formula
