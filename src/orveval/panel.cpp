#include "orveval/panel.h"

#include <algorithm>
#include <bit>
#include <boost/math/quadrature/gauss.hpp>
#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "orveval/lanes.h"
#include "orveval/nodeplaces.h"

namespace orveval {

namespace {

constexpr double kEps = DBL_EPSILON;
constexpr double kInf = std::numeric_limits<double>::infinity();
// The classic estimate of this rule pair's error (QUADPACK's): the Kronrod-
// Gauss difference scaled against the spread of the values, raised to the
// power 1.5 after this factor, and never below this many units of rounding
// of the integral of |f| over the panel.
constexpr double kEstimateScale = 200, kEstimateRounding = 50;
// A change between neighbouring nodes this many times steeper than the one
// before it may be a jump.
constexpr double kSteeper = 8;
// A panel whose values stray from a smooth polynomial by more than this
// share of their spread, or by more than kRoundingAtMost of their size (a
// staircase of a thousand stairs on a steep slope strays by less than the
// one and far more than the other), is not trusted to its rule's estimate.
constexpr double kRoughness = 1e-4;
// A panel whose estimate is above this share of the integral of |f| over it
// is far from converged: it is refined whatever else it shows, so its
// smoothness is not judged, and a kink is looked for.
constexpr double kFarFromConverged = 1e-4;
// A seen value is reproduced within this many times what the polynomial's
// last coefficients (this many of them) and rounding leave open: the last
// two and four times that where the function is smooth; beside a singular
// point, where the coefficients fall slowly and the values between the nodes
// stand further off than the last ones tell, the last four and sixteen
// times.
constexpr double kAgreement = 4, kAgreementNearSingular = 16;
constexpr int kTail = 2, kTailNearSingular = 4;
// Two points seen within this many units of rounding of each other stand
// for one point.
constexpr double kWithinRounding = 16;
// A value stands off only where it does so this many times more than the
// middle one of the values the panel holds.
constexpr double kAmongOthers = 32;
// The values of a panel that all stand off by more than this share of its
// polynomial's size stand off by more than rounding: far beyond a formula's
// argument rounded at a large x times a high frequency, and beyond the
// digits the values are computed to where rounding leaves them in doubt.
constexpr double kRoundingAtMost = 1e-8;
// Within this distance of an end (on [-1, 1]) the bend of the polynomial,
// at most 2e5 times the sum of its coefficients, leaves less than 2^-130 of
// the least tolerance beside its tangent.
constexpr double kNoBend = 0x1p-100;
// Rounding in a value and in the polynomial's, in units of DBL_EPSILON times
// their size: a formula's value carries a few, the sum over the nodes a few
// more.
constexpr double kRoundingUnits = 4;
// A value is carried along f's slope from its double to its node only where
// the double stands off the node by at most this share of its distance from
// the nearer end: towards a singular point at that end the slope then changes
// by at most a few times what it does at the double ((8/7)^3 for 1/x), and
// kSlopeChangeRoom times the change there bounds it.
constexpr double kNearestEnd = 0.125;
constexpr double kSlopeChangeRoom = 2;
// A value the slope carries further than this share of the values' spread
// was not moved by rounding alone (a jump, noise): the values are taken as
// they are (as in nodeplaces.cpp).
constexpr double kCarriedAtMost = 1e-2;
// Values whose Kronrod and Gauss sums agree to this share of the sum of
// their sizes lie on a polynomial that follows f between the nodes too, and
// that carries them onto the nodes better than f's slopes (the slope's
// change over the way included); only values that are further off, as
// beside a singular point, take the slopes.
constexpr double kPolynomialFollows = 1e-6;

// The 21-point Kronrod rule with its 10-point Gauss rule, the nodes given by
// their distance from the nearer end: om[k] = 1 - x_k, om[0] = 1 the centre.
// For the check of a panel's smoothness, what the 21 values hold beyond a
// polynomial of degree kFitDegree: five vectors that complete the Legendre
// polynomials of degree 0 to kFitDegree to a basis, orthonormal under the
// Kronrod weights (which integrate the polynomials' products exactly), three
// even and two odd. Each is kept times the weights of its node's two sides, so
// that its coefficient is a plain sum over the even or odd parts of the values.
// For the polynomial through the 21 values: the matrices that give its
// Chebyshev coefficients of even degree from the even parts of the values,
// and those of odd degree from the odd parts.
constexpr int kFitDegree = 15;
constexpr int kEvenRest = 3, kOddRest = 2;
struct Rule {
  double om[11], wk[11], wg[11];
  double evenRest[kEvenRest][11], oddRest[kOddRest][11];
  double evenCheb[11][11], oddCheb[10][10];
  // The same by columns: the coefficients from one value each at a time.
  double evenColumns[11][11], oddColumns[10][10];
  // The nodes' places, ascending, in half widths from the panel's lower end.
  double place[kNodes];
  Rule() {
    using GKL = boost::math::quadrature::gauss_kronrod<long double, 21>;
    using GK = boost::math::quadrature::gauss_kronrod<double, 21>;
    using G = boost::math::quadrature::gauss<double, 10>;
    constexpr int kDegrees = 21;
    long double legendre[kDegrees][11], weight[11], t[11];
    for (int k = 0; k < 11; ++k) {
      const long double x = GKL::abscissa()[k];
      t[k] = x;
      om[k] = static_cast<double>(1.0L - x);
      wk[k] = GK::weights()[k];
      wg[k] = k % 2 == 1 ? G::weights()[k / 2] : 0;
      // Both sides of the node; the centre is one.
      weight[k] = (k == 0 ? 1 : 2) * GKL::weights()[k];
      long double p0 = 1, p1 = x;
      for (int j = 0; j < kDegrees; ++j) {
        legendre[j][k] = (j == 0 ? p0 : p1) * std::sqrt((2 * j + 1) / 2.0L);
        if (j >= 1) {
          const long double next = ((2 * j + 1) * x * p1 - j * p0) / (j + 1);
          p0 = p1;
          p1 = next;
        }
      }
    }
    auto dot = [&](const long double* u, const long double* v) {
      long double sum = 0;
      for (int k = 0; k < 11; ++k) sum += weight[k] * u[k] * v[k];
      return sum;
    };
    // Gram-Schmidt, twice over for accuracy, of the degrees above kFitDegree
    // against all below them, one parity at a time.
    int evenCount = 0, oddCount = 0;
    for (int j = kFitDegree + 1; j < kDegrees; ++j) {
      long double* v = legendre[j];
      for (int pass = 0; pass < 2; ++pass)
        for (int i = j % 2; i < j; i += 2) {
          const long double c = dot(legendre[i], v);
          for (int k = 0; k < 11; ++k) v[k] -= c * legendre[i][k];
        }
      const long double norm = std::sqrt(dot(v, v));
      for (int k = 0; k < 11; ++k) v[k] /= norm;
      double* rest = j % 2 == 0 ? evenRest[evenCount++] : oddRest[oddCount++];
      for (int k = 0; k < 11; ++k) rest[k] = static_cast<double>(weight[k] * v[k]);
    }
    // The polynomial's even part at the nodes t_0..t_10 is the sum of
    // c_2j T_2j(t_k), its odd part at t_1..t_10 that of c_2j+1 T_2j+1(t_k):
    // the two matrices are the inverses of those systems.
    long double even[11][11], odd[10][10];
    for (int k = 0; k < 11; ++k)
      for (int j = 0; j < 11; ++j) even[k][j] = std::cos(2 * j * std::acos(t[k]));
    for (int k = 1; k < 11; ++k)
      for (int j = 0; j < 10; ++j) odd[k - 1][j] = std::cos((2 * j + 1) * std::acos(t[k]));
    invert(&even[0][0], 11, &evenCheb[0][0]);
    invert(&odd[0][0], 10, &oddCheb[0][0]);
    for (int j = 0; j < 11; ++j)
      for (int k = 0; k < 11; ++k) evenColumns[k][j] = evenCheb[j][k];
    for (int j = 0; j < 10; ++j)
      for (int k = 0; k < 10; ++k) oddColumns[k][j] = oddCheb[j][k];
    for (int k = 0; k <= 10; ++k) place[10 - k] = om[k], place[10 + k] = 2 - om[k];
  }

  // The inverse of the n by n matrix m (rows of n) into out, by Gauss-Jordan
  // elimination with the largest pivot of each column.
  static void invert(long double* m, int n, double* out) {
    long double inv[11][11] = {};
    for (int i = 0; i < n; ++i) inv[i][i] = 1;
    auto at = [&](int r, int c) -> long double& { return m[r * n + c]; };
    for (int c = 0; c < n; ++c) {
      int pivot = c;
      for (int r = c + 1; r < n; ++r)
        if (std::fabs(at(r, c)) > std::fabs(at(pivot, c))) pivot = r;
      for (int k = 0; k < n; ++k) {
        std::swap(at(c, k), at(pivot, k));
        std::swap(inv[c][k], inv[pivot][k]);
      }
      const long double d = at(c, c);
      for (int k = 0; k < n; ++k) at(c, k) /= d, inv[c][k] /= d;
      for (int r = 0; r < n; ++r) {
        if (r == c) continue;
        const long double factor = at(r, c);
        for (int k = 0; k < n; ++k) at(r, k) -= factor * at(c, k), inv[r][k] -= factor * inv[c][k];
      }
    }
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < n; ++c) out[r * n + c] = static_cast<double>(inv[r][c]);
  }
};

const Rule kRule;

// How far the 21 values (y[10 + k] at x_k, y[10 - k] at -x_k) stand from a
// polynomial of degree kFitDegree: the root mean square of what is left after
// the projection. A smooth function leaves almost nothing; a staircase or noise
// leaves a share of its variation, even where the symmetric rule pair agrees
// by chance.
double roughness(const double* y, double spread) {
  const Rule& R = kRule;
  // The coefficients of the five vectors, from the values times factor: the
  // even and odd parts, the centre's value taken off the even part (no
  // constant is left after the projection anyway), so that a large level does
  // not drown the rest in rounding.
  double c[kEvenRest + kOddRest];
  auto rest = [&](double factor) {
    double even[11], odd[11], largest = 0;
    for (int k = 0; k <= 10; ++k) {
      const double up = factor * y[10 + k], down = factor * y[10 - k];
      even[k] = (0.5 * up + 0.5 * down) - factor * y[10];
      odd[k] = 0.5 * up - 0.5 * down;
    }
    for (int m = 0; m < kEvenRest; ++m) {
      double sum = 0;
      for (int k = 0; k <= 10; ++k) sum += R.evenRest[m][k] * even[k];
      c[m] = sum;
    }
    for (int m = 0; m < kOddRest; ++m) {
      double sum = 0;
      for (int k = 1; k <= 10; ++k) sum += R.oddRest[m][k] * odd[k];
      c[kEvenRest + m] = sum;
    }
    for (double v : c) largest = std::max(largest, std::fabs(v));
    return largest;
  };
  double largest = rest(1);
  double unit = 1;
  // Values near the largest double: measured against their spread instead.
  if (!std::isfinite(largest)) largest = rest(1 / spread), unit = spread;
  if (!(largest > 0)) return 0;
  // Squared against the largest, so that nothing overflows or underflows.
  double square = 0;
  for (double v : c) square += (v / largest) * (v / largest);
  return unit * largest * std::sqrt(0.5 * square);
}

// The node k places from the end a (towards b) or from b (towards a); never
// the end itself.
double nodeFromA(double a, double b, int k) {
  const double x = a + 0.5 * (b - a) * kRule.om[k];
  return x > a ? x : std::nextafter(a, b);
}
double nodeFromB(double a, double b, int k) {
  const double x = b - 0.5 * (b - a) * kRule.om[k];
  return x < b ? x : std::nextafter(b, a);
}

}  // namespace

const double* nodeDistances() { return kRule.om; }

void placeNodes(double a, double b, double* x) {
  const Rule& R = kRule;
  const double h = 0.5 * (b - a);
  for (int k = 1; k <= 10; ++k) {
    x[10 - k] = a + h * R.om[k];
    x[10 + k] = b - h * R.om[k];
  }
  x[10] = a + h;
  // The nodes nearest the ends are the first to round onto them.
  if (!(x[0] > a && x[20] < b)) {
    for (int k = 1; k <= 10; ++k) {
      x[10 - k] = nodeFromA(a, b, k);
      x[10 + k] = nodeFromB(a, b, k);
    }
  }
}

namespace {

// The places of the nodes in buckets of this share of a half width: the first
// place at or beyond the start of each bucket.
constexpr int kBuckets = 128;
struct Buckets {
  unsigned char first[2 * kBuckets + 1];
  Buckets() {
    for (int j = 0; j <= 2 * kBuckets; ++j) {
      first[j] = 0;
      while (first[j] < kNodes && kRule.place[first[j]] < static_cast<double>(j) / kBuckets)
        ++first[j];
    }
  }
};
const Buckets kBucketed;

// Whether a node of the panel [a, b] may lie between lo and hi, both inside
// it: false only where none can, with room for the rounding of the nodes'
// places and of lo and hi. Most often none comes near, as for a panel far
// down from the one whose nodes these are.
bool mayHoldNodes(double a, double b, double lo, double hi) {
  // A panel so narrow that its nodes are placed a double apart from its ends
  // is left to nodesWithin.
  const double h = 0.5 * (b - a);
  if (!(a + h * kRule.om[10] > a && b - h * kRule.om[10] < b)) return true;
  const double per = 2 / (b - a);
  const double room = 16 * kEps * ((std::fabs(a) + std::fabs(b)) * per + 2);
  const double from = (lo - a) * per - room, to = (hi - a) * per + room;
  if (!(from > 0 && to < 2)) return true;
  int k = kBucketed.first[static_cast<int>(from * kBuckets)];
  while (k < kNodes && kRule.place[k] < from) ++k;
  return k < kNodes && kRule.place[k] <= to;
}

}  // namespace

int nodesWithin(double a, double b, double lo, double hi, int* first, double* x) {
  const Rule& R = kRule;
  const double h = 0.5 * (b - a);
  // Placed as placeNodes places them, one at a time.
  const bool near = !(a + h * R.om[10] > a && b - h * R.om[10] < b);
  auto node = [&](int i) {
    if (i == 10) return a + h;
    if (i < 10) return near ? nodeFromA(a, b, 10 - i) : a + h * R.om[10 - i];
    return near ? nodeFromB(a, b, i - 10) : b - h * R.om[i - 10];
  };
  int from = 0, to = kNodes;  // the first node at or beyond lo, by halving
  while (from < to) {
    const int mid = (from + to) / 2;
    if (node(mid) < lo) from = mid + 1;
    else to = mid;
  }
  *first = from;
  int n = 0;
  for (int i = from; i < kNodes; ++i) {
    const double xi = node(i);
    if (xi > hi) break;
    x[n++] = xi;
  }
  return n;
}

namespace {

// The values y at the doubles x that placeNodes gives for [a, b], carried
// along f's slopes onto the nodes themselves, into out, where that matters
// (nodesOff) and f gives its slopes: true then, with how far each can stand
// from the value at its node, the slope's change over the way times its
// length, into off. Beside a singular point, where the values change fast
// against the doubles' rounding and no polynomial follows them, the slopes
// carry them with all their digits; where a polynomial does follow them, it
// carries them better still, the slope's change over the way included.
bool carriedAlongSlopes(Sampler& f, double a, double b, const double* x, const double* y,
                        double* out, double* off) {
  double way[kNodes], d[kNodes], e[kNodes];
  if (!nodesOff(a, b, x, y, off)) return false;
  for (int i = 0; i < kNodes; ++i) {
    way[i] = std::fabs(off[i]);
    if (!(way[i] <= kNearestEnd * std::min(x[i] - a, b - x[i]))) return false;
  }
  if (!f.slopes(x, way, d, e, kNodes)) return false;
  const double spread = *std::max_element(y, y + kNodes) - *std::min_element(y, y + kNodes);
  for (int i = 0; i < kNodes; ++i) {
    const double step = d[i] * off[i];
    if (!(std::fabs(step) <= kCarriedAtMost * spread) || !std::isfinite(e[i])) return false;
    out[i] = y[i] + step;
    off[i] = kSlopeChangeRoom * e[i] * way[i];
  }
  return true;
}

// Whether the polynomial through the values y at the nodes follows f
// between them: their Kronrod and Gauss sums agree (kPolynomialFollows).
bool polynomialFollows(const double* y) {
  double kronrod = kRule.wk[0] * y[10], gauss = 0, size = kRule.wk[0] * std::fabs(y[10]);
  for (int k = 1; k <= 10; ++k) {
    const double s = y[10 - k] + y[10 + k];
    kronrod += kRule.wk[k] * s;
    gauss += kRule.wg[k] * s;
    size += kRule.wk[k] * (std::fabs(y[10 - k]) + std::fabs(y[10 + k]));
  }
  return std::fabs(kronrod - gauss) <= kPolynomialFollows * size;
}

// Where the values y were carried onto the nodes both along the slopes
// (carried, each within off of its node's value) and by the polynomial
// (moved): whether the polynomial's stand further from the slopes' than
// that, so that it does not follow f between the nodes and the slopes'
// are taken.
bool polynomialStrays(const double* carried, const double* off, const double* moved) {
  for (int i = 0; i < kNodes; ++i)
    if (!(std::fabs(moved[i] - carried[i]) <= off[i])) return true;
  return false;
}

}  // namespace

// The error estimate is the classic one for this pair: the Kronrod-Gauss
// difference scaled against the spread of the values, never below what
// rounding leaves in the sum.
bool applyRule(Sampler& f, double a, double b, Panel& p, double* bad, double* atDoubles) {
  const Rule& R = kRule;
  double x[kNodes];
  double* y = p.y;
  placeNodes(a, b, x);
  f.values(x, y, kNodes);
  int firstBad = -1;
  for (int i = kNodes - 1; i >= 0; --i)
    if (!std::isfinite(y[i])) firstBad = i;
  // A node without a value: no panel is made, and the values of the others
  // are kept among those seen, for the panels made instead.
  if (firstBad >= 0) {
    for (int i = 0; i < kNodes; ++i)
      if (std::isfinite(y[i])) f.kept().push_back({x[i], y[i]});
    *bad = x[firstBad];
    return false;
  }
  // The values carried onto the nodes: by the polynomial through them
  // where it follows f, else along f's slopes, what that leaves open in the
  // integral then the panel's drift.
  double atNodes[kNodes], alongSlopes[kNodes], off[kNodes], open = 0;
  std::copy(y, y + kNodes, atDoubles);
  p.moved = valuesAtExactNodes(a, b, x, y, atNodes);
  p.carried = !(p.moved && polynomialFollows(atNodes)) &&
              carriedAlongSlopes(f, a, b, x, y, alongSlopes, off) &&
              (!p.moved || polynomialStrays(alongSlopes, off, atNodes));
  if (p.carried) {
    p.moved = false;
    std::copy(alongSlopes, alongSlopes + kNodes, y);
    for (int k = 0; k < kNodes; ++k) open += R.wk[k < 10 ? 10 - k : k - 10] * off[k];
    open *= 0.5 * (b - a);
  }
  if (p.moved) y = atNodes;
  // The sums are means over the panel (the weights halved, adding up to 1),
  // so that values near the largest double do not overflow on the way.
  const double width = b - a;
  double resk = R.wk[0] * (0.5 * y[10]), resg = 0, resabs = R.wk[0] * std::fabs(0.5 * y[10]);
  for (int k = 1; k <= 10; ++k) {
    const double s = 0.5 * y[10 - k] + 0.5 * y[10 + k];
    resk += R.wk[k] * s;
    resg += R.wg[k] * s;
    resabs += R.wk[k] * (std::fabs(0.5 * y[10 - k]) + std::fabs(0.5 * y[10 + k]));
  }
  const double mean = resk;
  double resasc = R.wk[0] * std::fabs(0.5 * y[10] - 0.5 * mean);
  for (int k = 1; k <= 10; ++k)
    resasc += R.wk[k] *
              (std::fabs(0.5 * y[10 - k] - 0.5 * mean) + std::fabs(0.5 * y[10 + k] - 0.5 * mean));
  p.a = a;
  p.b = b;
  p.value = resk * width;
  p.l1 = resabs * width;
  resasc *= width;
  double err = std::fabs((resk - resg) * width);
  if (resasc != 0 && err != 0) {
    const double t = std::min(1.0, kEstimateScale * err / resasc);
    err = resasc * t * std::sqrt(t);  // resasc (scale err / resasc)^1.5, at most resasc
  }
  if (p.l1 > DBL_MIN / (kEstimateRounding * kEps))
    err = std::max(kEstimateRounding * kEps * p.l1, err);
  p.error = err;
  if (!std::isfinite(p.value) || !std::isfinite(err)) {
    *bad = x[10];
    return false;
  }
  // The largest jump between inner nodes; the outermost gaps are left to the
  // check between neighbouring panels, as f near a singular end always
  // changes fast there.
  p.mark = Panel::None;
  double largest = 0, change[20], gap[20];
  for (int i = 0; i < 20; ++i) {
    change[i] = std::fabs(y[i + 1] - y[i]);
    gap[i] = x[i + 1] - x[i];
  }
  for (int i = 1; i < 19; ++i) {
    // Most changes are not eight times steeper than the one before.
    if (!(change[i] * gap[i - 1] > kSteeper * change[i - 1] * gap[i]) || !jumpBetween(x, y, 21, i))
      continue;
    if (change[i] <= largest) continue;
    largest = change[i];
    p.mark = Panel::Jump;
    p.markAt = i;
  }
  // Where in its gap the jump lies is unknown: the panel is not right to
  // better than that.
  if (largest > 0) p.error = std::max(p.error, largest * gap[p.markAt]);
  // A panel far from converged without a jump may hold a kink.
  if (p.mark == Panel::None && p.error > kFarFromConverged * p.l1) {
    double turn;
    const int m = kinkAmong(x, y, 0, 20, &turn);
    if (m >= 0) p.mark = Panel::Kink, p.markAt = m;
  }
  // Values that no polynomial of degree kFitDegree follows: the rule's own
  // estimate cannot be trusted, the panel is known no better than that.
  double lo = y[0], hi = y[0];
  for (int i = 1; i < 21; ++i) lo = std::min(lo, y[i]), hi = std::max(hi, y[i]);
  const double spread = hi - lo;
  const double end = std::max(std::fabs(a), std::fabs(b));
  // The next double above end, which is not below 0, without a call; where
  // the slopes carried the values onto the nodes, what they left open.
  p.drift = p.carried
                ? open
                : spread * (std::bit_cast<double>(std::bit_cast<std::uint64_t>(end) + 1) - end);
  if (spread > 0 && std::isfinite(spread) && p.error <= kFarFromConverged * p.l1) {
    const double rough = roughness(y, spread);
    const double size = std::max(std::fabs(lo), std::fabs(hi));
    if (rough > std::min(kRoughness * spread, kRoundingAtMost * size))
      p.error = std::max(p.error, rough * (b - a));
  }
  p.ruleError = p.error;
  return true;
}

Interpolant::Interpolant(const Panel& p, bool nearSingular)
    : a_(p.a), b_(p.b), perHalf_(2 / (p.b - p.a)) {
  const Rule& R = kRule;
  const double* y = p.y;
  double x[kNodes], atNodes[kNodes];
  if (p.moved) placeNodes(p.a, p.b, x);
  if (p.moved && valuesAtExactNodes(p.a, p.b, x, p.y, atNodes)) y = atNodes;
  double even[11], odd[10];
  for (int k = 0; k <= 10; ++k) even[k] = 0.5 * y[10 + k] + 0.5 * y[10 - k];
  for (int k = 1; k <= 10; ++k) odd[k - 1] = 0.5 * y[10 + k] - 0.5 * y[10 - k];
  // Each coefficient summed over the values in order, all of them side by
  // side.
  double evenSums[11] = {}, oddSums[10] = {};
  for (int k = 0; k < 11; ++k)
    for (int j = 0; j < 11; ++j) evenSums[j] += R.evenColumns[k][j] * even[k];
  for (int k = 0; k < 10; ++k)
    for (int j = 0; j < 10; ++j) oddSums[j] += R.oddColumns[k][j] * odd[k];
  for (int j = 0; j < 11; ++j) c_[2 * j] = evenSums[j];
  for (int j = 0; j < 10; ++j) c_[2 * j + 1] = oddSums[j];
  size_ = 0;
  for (double c : c_) size_ += std::fabs(c);
  tail_ = 0;
  for (int k = kNodes - (nearSingular ? kTailNearSingular : kTail); k < kNodes; ++k)
    tail_ += std::fabs(c_[k]);
  agreement_ = nearSingular ? kAgreementNearSingular : kAgreement;
  // The coefficients that rounding alone leaves are not summed.
  degree_ = kNodes - 1;
  for (double dropped = std::fabs(c_[degree_]); degree_ > 0 && dropped <= kEps * size_;
       dropped += std::fabs(c_[degree_]))
    --degree_;
  // T_k(1) = 1, T_k(-1) = (-1)^k, T_k'(1) = k^2, T_k'(-1) = (-1)^(k+1) k^2, and
  // |T_k''| is at most k^2 (k^2 - 1) / 3 on [-1, 1].
  atEnd_[0] = atEnd_[1] = slopeAtEnd_[0] = slopeAtEnd_[1] = bend_ = 0;
  for (int k = 0; k <= degree_; ++k) {
    const double sign = k % 2 == 0 ? 1 : -1, square = double(k) * k;
    atEnd_[0] += sign * c_[k];
    atEnd_[1] += c_[k];
    slopeAtEnd_[0] -= sign * square * c_[k];
    slopeAtEnd_[1] += square * c_[k];
    bend_ += std::fabs(c_[k]) * square * (square - 1) / 3;
  }
}

double Interpolant::place(double x, double* fromEnd) const {
  if (x - a_ <= b_ - x) {
    *fromEnd = (x - a_) * perHalf_;
    return *fromEnd - 1;
  }
  *fromEnd = (b_ - x) * perHalf_;
  return 1 - *fromEnd;
}

double Interpolant::sum(double t) const {
  double b1 = 0, b2 = 0;
  for (int k = degree_; k >= 1; --k) {
    const double b0 = c_[k] + 2 * t * b1 - b2;
    b2 = b1;
    b1 = b0;
  }
  return c_[0] + t * b1 - b2;
}

double Interpolant::at(double x) const {
  double fromEnd;
  return sum(place(x, &fromEnd));
}

double Interpolant::tolerance(double y) const {
  return agreement_ * (tail_ + kRoundingUnits * kEps * (size_ + std::fabs(y)));
}

namespace {

// The series c[0] + c[1] T_1 + ... + c[degree] T_degree at 2 kPairs points t
// (twice: 2 t each) into at, by Clenshaw's recurrence: two steps at a time,
// the two sums taking turns, so that none is copied.
template <int kPairs>
[[gnu::always_inline]] inline void seriesAt(const double* c, int degree, const double* twice,
                                            double* at) {
  Pair t2[kPairs], b1[kPairs], b2[kPairs];
  for (int j = 0; j < kPairs; ++j) t2[j] = load(twice + 2 * j), b1[j] = b2[j] = both(0);
  int k = degree;
  for (; k >= 2; k -= 2) {
    const Pair c0 = both(c[k]), c1 = both(c[k - 1]);
    for (int j = 0; j < kPairs; ++j) b2[j] = c0 + t2[j] * b1[j] - b2[j];
    for (int j = 0; j < kPairs; ++j) b1[j] = c1 + t2[j] * b2[j] - b1[j];
  }
  if (k == 1)
    for (int j = 0; j < kPairs; ++j) {
      const Pair b0 = both(c[1]) + t2[j] * b1[j] - b2[j];
      b2[j] = b1[j];
      b1[j] = b0;
    }
  for (int j = 0; j < kPairs; ++j)
    store(at + 2 * j, both(c[0]) + both(0.5) * t2[j] * b1[j] - b2[j]);
}

#if defined(__x86_64__)
// The same four doubles a step, where the machine has the instructions for
// it: the same operations on each value, so the same sums.
using Quad = double __attribute__((vector_size(32)));

template <int kQuads>
[[gnu::target("avx")]] void seriesAtWide(const double* c, int degree, const double* twice,
                                         double* at) {
  Quad t2[kQuads], b1[kQuads], b2[kQuads];
  for (int j = 0; j < kQuads; ++j) {
    std::memcpy(&t2[j], twice + 4 * j, sizeof(Quad));
    b1[j] = b2[j] = Quad{0, 0, 0, 0};
  }
  int k = degree;
  for (; k >= 2; k -= 2) {
    const double c0 = c[k], c1 = c[k - 1];
    for (int j = 0; j < kQuads; ++j) b2[j] = c0 + t2[j] * b1[j] - b2[j];
    for (int j = 0; j < kQuads; ++j) b1[j] = c1 + t2[j] * b2[j] - b1[j];
  }
  if (k == 1)
    for (int j = 0; j < kQuads; ++j) {
      const Quad b0 = c[1] + t2[j] * b1[j] - b2[j];
      b2[j] = b1[j];
      b1[j] = b0;
    }
  for (int j = 0; j < kQuads; ++j) {
    const Quad sum = c[0] + 0.5 * t2[j] * b1[j] - b2[j];
    std::memcpy(at + 4 * j, &sum, sizeof sum);
  }
}

bool wide() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx") != 0;
  }();
  return has;
}
#endif

// The series at twenty-four points (twice: 2 t each) into at, or at the
// first count of them rounded up to four. Each step of the recurrence waits
// on the last: the more points side by side, the less that wait costs.
void seriesAt24(const double* c, int degree, const double* twice, double* at, int count) {
#if defined(__x86_64__)
  if (wide()) {
    if (count <= 4) seriesAtWide<1>(c, degree, twice, at);
    else if (count <= 8) seriesAtWide<2>(c, degree, twice, at);
    else if (count <= 16) seriesAtWide<4>(c, degree, twice, at);
    else seriesAtWide<6>(c, degree, twice, at);
    return;
  }
#endif
  for (int from = 0; from < count; from += 8) {
    if (count - from <= 4) seriesAt<2>(c, degree, twice + from, at + from);
    else seriesAt<4>(c, degree, twice + from, at + from);
  }
}

}  // namespace

void Interpolant::misses(const Seen* held, int n, std::vector<int>& off,
                         std::vector<double>& apart) const {
  off.clear();
  apart.resize(n);
  // Close enough to an end that the tangent there is the polynomial to a
  // quarter of the least tolerance, the second derivative being at most
  // bend_; every value is first measured against the tangent at its nearer
  // end, and those the tangent does not settle against the polynomial. The
  // tolerance is linear in the size of the value.
  const double base = agreement_ * (tail_ + kRoundingUnits * kEps * size_);
  const double perSize = agreement_ * kRoundingUnits * kEps;
  const double nearEnd = std::sqrt(0.5 * base / std::max(bend_, DBL_MIN));
  auto record = [&](int i, double by) {
    apart[i] = by;
    if (!(by <= base + perSize * std::fabs(held[i].y))) off.push_back(i);
  };
  // Those the tangent does not settle twenty-four at a time, so that their
  // sums do not wait on each other.
  constexpr int kBlock = 24;
  int pending[kBlock], count = 0;
  double twice[kBlock] = {};
  auto sums = [&] {
    double at[kBlock];
    seriesAt24(c_, degree_, twice, at, count);
    for (int j = 0; j < count; ++j) record(pending[j], std::fabs(held[pending[j]].y - at[j]));
    count = 0;
  };
  // Each measured from its nearer end, as at() measures it, so that the
  // sums are those at() gives.
  auto one = [&](int i) {
    const double x = held[i].x, y = held[i].y;
    const double fromA = (x - a_) * perHalf_, fromB = (b_ - x) * perHalf_;
    const bool nearA = x - a_ <= b_ - x;
    const double fromEnd = nearA ? fromA : fromB;
    if (fromEnd <= nearEnd) {
      const double tangent =
          nearA ? atEnd_[0] + slopeAtEnd_[0] * fromA : atEnd_[1] - slopeAtEnd_[1] * fromB;
      const double by = std::fabs(y - tangent);
      // What the bend leaves beside the tangent; nothing against the
      // tolerance at the tiny distances where its square would underflow
      // (which costs the machine more than the rest of the test).
      const double bent = fromEnd > kNoBend ? 0.5 * bend_ * fromEnd * fromEnd : 0.0;
      if (by <= base + perSize * std::fabs(y) - bent) return record(i, by);
    }
    pending[count] = i;
    twice[count] = 2 * (nearA ? fromA - 1 : 1 - fromB);
    if (++count == kBlock) sums();
  };
  // Most blocks of twenty-four values hold none near an end: their places,
  // sums and distances two at a time; the others one value at a time.
  const Pair a = both(a_), b = both(b_), per = both(perHalf_), near = both(nearEnd);
  const Pair least = both(base), perY = both(perSize);
  for (int i = 0; i < n; i += kBlock) {
    if (i + kBlock <= n) {
      double places[kBlock], at[kBlock];
      Lanes anyNear = {0, 0};
      for (int j = 0; j < kBlock; j += 2) {
        const Pair x = {held[i + j].x, held[i + j + 1].x};
        const Pair fromA = (x - a) * per, fromB = (b - x) * per;
        const Lanes nearA = x - a <= b - x;
        anyNear |= (nearA ? fromA : fromB) <= near;
        store(places + j, 2 * (nearA ? fromA - 1 : 1 - fromB));
      }
      if (!any(anyNear)) {
        seriesAt24(c_, degree_, places, at, kBlock);
        for (int j = 0; j < kBlock; j += 2) {
          const Pair y = {held[i + j].y, held[i + j + 1].y};
          const Pair by = magnitude(y - load(at + j));
          store(apart.data() + i + j, by);
          const Lanes within = by <= least + perY * magnitude(y);
          if (!within[0]) off.push_back(i + j);
          if (!within[1]) off.push_back(i + j + 1);
        }
        continue;
      }
    }
    for (int j = i; j < std::min(n, i + kBlock); ++j) one(j);
  }
  if (count > 0) sums();
  if (off.empty()) return;
  // A value stands off when it does so beyond the tolerance and far beyond
  // the others: where all stand off a little, that is the function's own
  // rounding (an argument rounded at a large x, times a high frequency).
  // Where they all stand off by more than rounding ever leaves, the panel
  // misses what lies between its nodes (a stair at every unit of int(x)).
  std::sort(off.begin(), off.end());
  thread_local std::vector<double> sorted;
  sorted.assign(apart.begin(), apart.end());
  std::nth_element(sorted.begin(), sorted.begin() + n / 2, sorted.end());
  if (sorted[n / 2] > kRoundingAtMost * size_) return;
  const double typical = kAmongOthers * sorted[n / 2];
  off.erase(std::remove_if(off.begin(), off.end(), [&](int i) { return apart[i] <= typical; }),
            off.end());
}

Agreement compare(const Panel& p, const Interpolant& poly, const Seen* held, int n,
                  const std::function<bool(const Seen&)>& jumpsAt) {
  Agreement result;
  thread_local std::vector<int> off;  // the values the polynomial misses
  thread_local std::vector<double> apart;
  poly.misses(held, n, off, apart);
  off.erase(std::remove_if(off.begin(), off.end(),
                           [&](int i) {
                             const double x = held[i].x;
                             return (x == p.a || x == p.b) && jumpsAt(held[i]);
                           }),
            off.end());
  if (off.empty()) return result;
  // The width each stands for: to the nearest other point seen in the panel.
  // A few are measured against every point; many against the points sorted.
  thread_local std::vector<double> points;
  double nodes[kNodes];
  placeNodes(p.a, p.b, nodes);
  points.assign(nodes, nodes + kNodes);
  points.push_back(p.a), points.push_back(p.b);
  for (int i = 0; i < n; ++i) points.push_back(held[i].x);
  constexpr std::size_t kFewApart = 8;
  const bool few = off.size() <= kFewApart;
  if (!few) std::sort(points.begin(), points.end());
  double worst = -1;
  for (int i : off) {
    const double x = held[i].x;
    double below = -kInf, above = kInf;  // the nearest points on either side
    if (few) {
      for (double q : points) {
        if (q < x) below = std::max(below, q);
        if (q > x) above = std::min(above, q);
      }
    } else {
      const auto at = std::lower_bound(points.begin(), points.end(), x);
      for (auto q = at; q != points.begin();)
        if (*--q < x) {
          below = *q;
          break;
        }
      for (auto q = at; q != points.end(); ++q)
        if (*q > x) {
          above = *q;
          break;
        }
    }
    const double width = std::min(x - below, above - x);
    if (!std::isfinite(width)) continue;
    const double e = apart[i] * width;
    if (width <= kWithinRounding * ulp(x)) {
      result.errorAtPoints += e;
      continue;
    }
    (x - p.a <= p.b - x ? result.errorA : result.errorB) += e;
    if (e <= worst) continue;
    worst = e;
    // At an end the panel is split beside the value: halfway, in scale,
    // between the nearest point seen and the other end, so that a feature at
    // the end is closed in on in few steps whether it reaches the next point
    // seen or spreads over many scales.
    const double beside = std::sqrt(width) * std::sqrt(p.b - p.a);
    result.split = x == p.a ? x + beside : x == p.b ? x - beside : x;
  }
  result.found = worst >= 0 || result.errorAtPoints > 0;
  return result;
}

void Panels::clear(std::size_t keep) {
  if (panels_.capacity() > keep) {
    std::vector<Panel>().swap(panels_);
    std::vector<double>().swap(errors_);
    std::vector<Span>().swap(spans_);
    std::vector<int>().swap(carriedAt_);
  }
  panels_.clear(), errors_.clear(), spans_.clear(), carriedAt_.clear();
  if (carried_.capacity() > keep) std::vector<double>().swap(carried_);
  carried_.clear();
  head_ = -1;
}

void Panels::reserve(std::size_t n) {
  panels_.reserve(n), errors_.reserve(n), spans_.reserve(n), carriedAt_.reserve(n);
}

int Panels::add(const Panel& p, const double* atDoubles) {
  panels_.push_back(p);
  errors_.push_back(p.error);
  carriedAt_.push_back(p.carried ? static_cast<int>(carried_.size()) : -1);
  if (p.carried) carried_.insert(carried_.end(), atDoubles, atDoubles + kNodes);
  const int q = p.parent;
  auto shared = [&](bool same, int above) {
    return static_cast<unsigned char>(same ? std::min(above + 1, 255) : 0);
  };
  spans_.push_back({p.a, p.b, q,
                    shared(q >= 0 && spans_[q].a == p.a, q >= 0 ? spans_[q].sharedA : 0),
                    shared(q >= 0 && spans_[q].b == p.b, q >= 0 ? spans_[q].sharedB : 0)});
  return size() - 1;
}

void Panels::takePlace(int i, int first) {
  const int last = size() - 1;
  const int before = i >= 0 ? panels_[i].prev : -1, after = i >= 0 ? panels_[i].next : -1;
  for (int k = first; k <= last; ++k)
    panels_[k].prev = k > first ? k - 1 : before, panels_[k].next = k < last ? k + 1 : after;
  (before >= 0 ? panels_[before].next : head_) = first;
  if (after >= 0) panels_[after].prev = last;
}

void Panels::along(std::vector<int>& order) const {
  order.clear();
  for (int i = head_; i >= 0; i = panels_[i].next) order.push_back(i);
}

void SeenValues::takeNew(Panels& panels, const std::vector<int>& order) {
  const std::size_t before = extra_.size();
  for (std::size_t k = taken_; k < kept_.size(); ++k)
    if (std::isfinite(kept_[k].y)) extra_.push_back(kept_[k]);
  taken_ = kept_.size();
  if (extra_.size() == before) return;
  auto byX = [](const Seen& s, const Seen& t) { return s.x < t.x; };
  std::sort(extra_.begin() + before, extra_.end(), byX);
  std::size_t k = 0;
  for (auto v = extra_.begin() + before; v != extra_.end(); ++v) {
    while (k < order.size() && panels[order[k]].b < v->x) ++k;
    for (std::size_t j = k; j < order.size() && panels[order[j]].a <= v->x; ++j)
      panels[order[j]].checked = false;
  }
  std::inplace_merge(extra_.begin(), extra_.begin() + before, extra_.end(), byX);
}

std::span<const Seen> SeenValues::heldBy(const Panel& p, const Panels& panels) {
  auto within = [&](const std::vector<Seen>& sorted) {
    auto lo = std::lower_bound(sorted.begin(), sorted.end(), p.a,
                               [](const Seen& s, double x) { return s.x < x; });
    auto hi =
        std::upper_bound(lo, sorted.end(), p.b, [](double x, const Seen& s) { return x < s.x; });
    return std::span<const Seen>(lo, hi);
  };
  const std::span<const Seen> look = within(look_), extra = within(extra_);
  // A panel of the first look's holds no nodes of others: where the values
  // come from one list alone, they are that list's.
  if (p.parent < 0 && extra.empty()) return look;
  if (p.parent < 0 && look.empty()) return extra;
  held_.assign(look.begin(), look.end());
  held_.insert(held_.end(), extra.begin(), extra.end());
  for (int q = p.parent; q >= 0; q = panels.span(q).parent) {
    if (!mayHoldNodes(panels.span(q).a, panels.span(q).b, p.a, p.b)) continue;
    const Panel& above = panels[q];
    const double* seen = panels.atDoubles(q);
    double x[kNodes];
    int first;
    const int n = nodesWithin(above.a, above.b, p.a, p.b, &first, x);
    for (int k = 0; k < n; ++k) held_.push_back({x[k], seen[first + k]});
  }
  return held_;
}

}  // namespace orveval
