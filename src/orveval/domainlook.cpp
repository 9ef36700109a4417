#include "orveval/domainlook.h"

#include <cmath>

namespace orveval {

bool lookWhereUnproven(Sampler& f, double a, double b, const Samples& given) {
  const double length = b - a;
  // The ends are never sampled, and f need not be defined there.
  const double first = std::nextafter(a, b), last = std::nextafter(b, a);
  if (!(first <= last)) return true;
  // The edge of piece k; pieces side by side share their edges, so that
  // together they hold every double inside.
  auto edge = [&](int k) {
    const double x = a + length * (double(k) / kProofPieces);
    return k == 0 ? first : k == kProofPieces ? last : std::fmin(std::fmax(x, first), last);
  };
  long work = 0;
  double previous = a;
  // A sample without a value whose neighbouring double has none either lies
  // on a stretch without value: the integral does not exist, and the look
  // need go no further (the first look judges the two points so as well),
  // unless more precision gives the sample a value.
  bool stretch = false;
  auto sample = [&](int k) {
    const double x = a + length * ((k + 0.5) / kProofPieces);
    if (!(x > previous && x < b)) return;
    previous = x, ++work;
    if (std::isfinite(f(x))) return;
    const double next = std::nextafter(x, b);
    // Both without a value through rounding alone are no stretch: they are
    // judged with the other points without a value.
    stretch = next < b && !std::isfinite(f(next)) && !f.settlesFiner(x);
    ++work;
  };
  // The pieces still to prove, in order along the range: [from, to) of
  // piece numbers, halved where the proof fails.
  struct Span {
    int from, to;
  };
  Span stack[16];
  int top = 0;
  stack[top++] = {0, kProofPieces};
  while (top > 0) {
    const Span s = stack[--top];
    if (stretch) return true;
    if (work > given.lookWork) return false;
    if (given.defined) {
      work += kProofCost;
      if ((*given.defined)(edge(s.from), edge(s.to))) continue;
    }
    // Without a proof, nothing is proven: every piece is sampled.
    if (s.to - s.from == 1 || !given.defined) {
      for (int k = s.from; k < s.to && work <= given.lookWork && !stretch; ++k) sample(k);
      continue;
    }
    const int mid = s.from + (s.to - s.from) / 2;
    // The lower half on top, so that the samples come in order.
    stack[top++] = {mid, s.to};
    stack[top++] = {s.from, mid};
  }
  return stretch || work <= given.lookWork;
}

}  // namespace orveval
