// Two doubles at a time, in the vector registers where the machine has them:
// each lane computes what the same code on one double computes, bit for bit.
#pragma once

#include <cstring>
#include <limits>

namespace orveval {

using Pair = double __attribute__((vector_size(16)));
using Lanes = long long __attribute__((vector_size(16)));

inline Pair load(const double* p) {
  Pair v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void store(double* p, Pair v) { std::memcpy(p, &v, sizeof v); }
inline Pair both(double v) { return Pair{v, v}; }
inline Pair magnitude(Pair v) {
  constexpr long long kNoSign = std::numeric_limits<long long>::max();
  return reinterpret_cast<Pair>(reinterpret_cast<Lanes>(v) & Lanes{kNoSign, kNoSign});
}
inline bool any(Lanes m) { return (m[0] | m[1]) != 0; }

}  // namespace orveval
