// One panel of the adaptive integration: the 21-point Gauss-Kronrod rule over
// [a, b] with its error estimate, and the polynomial of degree 20 through the
// rule's nodes, which the rule integrates exactly. A value of the integrand
// seen inside the panel (by the first look, a search or a larger panel's
// nodes) is reproduced by that polynomial where the panel is right. The
// rule and the polynomial take the values at the nodes themselves, carried
// there from the doubles beside them where rounding moved them by what
// matters (nodeplaces.h).
#pragma once

#include <cmath>
#include <functional>
#include <span>
#include <vector>

#include "orveval/survey.h"

namespace orveval {

constexpr int kNodes = 21;

struct Panel {
  double a, b;
  double value, error, l1;
  // The rule's own error estimate; error adds what the values seen inside
  // the panel show beyond it.
  double ruleError;
  // How much the integral can move as the nodes round to doubles: the spread
  // of the values times a unit of rounding of the ends, or what carrying the
  // values onto the nodes left open.
  double drift;
  // f at the nodes, ascending: at the doubles placeNodes gives, or carried
  // along f's slopes onto the nodes themselves (carried; those at the
  // doubles are kept beside the panels, Panels::atDoubles).
  double y[kNodes];
  // Where the panel is best split: between nodes markAt and markAt + 1, which
  // f seems to jump between; where the lines through nodes markAt - 2 and
  // markAt - 1 and through nodes markAt + 1 and markAt + 2 meet (a kink); or
  // at a seen value the panel does not reproduce, markPoint.
  enum Mark : unsigned char { None, Jump, Kink, Seen } mark;
  int markAt;
  double markPoint;
  // The step of f at b where the panel ends there at a jump located to the
  // last digit, else NaN (the panel beyond b starts at that jump).
  double stepB;
  int parent;                // the panel it was split from, -1 for one of the first
  int prev = -1, next = -1;  // while it is not split, those beside it along the range
  int level;                 // halvings since the panel the run started with
  bool frozen = false;       // too small to halve: its error stays
  bool alive = true;         // not split
  bool checked = false;      // the seen values inside it were compared with it
  bool searchedA = false, searchedB = false;  // for a jump right at that end
  bool surprised = false;                     // they showed an error its rule did not
  // The panel beside it at b that nothing was found hidden between them
  // with, -1 for none yet.
  int smoothTo = -1;
  // Its values, taken at the doubles beside the nodes, stand for those at
  // the nodes only once carried there (nodeplaces.h).
  bool moved = false;
  // Its values were carried along f's slopes onto the nodes.
  bool carried = false;
};

// Where a panel lies and the panel it was split from (-1 for one of the
// first): what a walk up through a panel's forebears reads, kept in a dense
// list of its own beside the panels.
struct Span {
  double a, b;
  int parent;
  // How many forebears in a row, from its parent up, share its lower end and
  // its upper end (counted up to 255).
  unsigned char sharedA, sharedB;
};

// The nodes of the rule over [a, b], ascending; never a or b, also where the
// panel is only a few doubles wide.
void placeNodes(double a, double b, double* x);
// The rule's nodes on [-1, 1] by their distance from the nearer end: [0] = 1
// the middle, [k] that of nodes 10 - k and 10 + k.
const double* nodeDistances();
// Those of them from lo to hi, into x, the index of the first into *first;
// their number.
int nodesWithin(double a, double b, double lo, double hi, int* first, double* x);

// The rule over [a, b] into p (its nodes' values, integral, error estimate
// and mark), the values at the doubles its nodes round to into atDoubles
// (kNodes; those p.y holds unless they were carried); false with *bad set to
// a node where f has no finite value.
bool applyRule(Sampler& f, double a, double b, Panel& p, double* bad, double* atDoubles);

// The polynomial through a panel's node values.
class Interpolant {
 public:
  // nearSingular: the panel lies beside a singular point, and its
  // polynomial is trusted less between the nodes.
  explicit Interpolant(const Panel& p, bool nearSingular = false);
  Interpolant() = default;
  double at(double x) const;
  // How far a value y seen inside the panel may stand from the polynomial
  // and still be reproduced: what the polynomial's last coefficients leave
  // open (a smooth function's values between the nodes stand off by about
  // that much, and the rule, exact to a higher degree, integrates them far
  // better), and what rounding leaves in the values.
  double tolerance(double y) const;
  bool reproduces(const Seen& s) const { return std::fabs(s.y - at(s.x)) <= tolerance(s.y); }
  // The values among held that the polynomial does not reproduce, their
  // indices into off (in order): those beyond the tolerance and far beyond
  // the middle one of the others, so that a function's own rounding, which
  // moves them all a little, is not taken for something missed. How far each
  // value stands from the polynomial into apart (for those it misses,
  // |y - at(x)|).
  void misses(const Seen* held, int n, std::vector<int>& off, std::vector<double>& apart) const;

 private:
  // Where x lies on [-1, 1], measured from the nearer end so that a point
  // close to an end keeps its digits; *fromEnd its distance from that end.
  double place(double x, double* fromEnd) const;
  double sum(double t) const;

  double a_, b_, perHalf_;  // the ends, and 1 over half the width
  double c_[kNodes];        // Chebyshev coefficients on [a, b]
  int degree_;              // the last coefficient that counts
  double tail_, size_, agreement_;
  // At each end (t = -1 and 1) the value and the slope, and a bound on the
  // second derivative anywhere: near an end the polynomial is its tangent.
  double atEnd_[2], slopeAtEnd_[2], bend_;
};

// Every panel of a run, the split ones too, and kept dense beside them what
// the walks over many panels read: each one's error (the heaps of the
// refinement compare them), where each lies and the panel it came from (a
// walk up through a panel's forebears), and the order along the range of
// those not split.
class Panels {
 public:
  // None; the memory of at most keep panels stays for the next run.
  void clear(std::size_t keep);
  void reserve(std::size_t n);
  // Appends p; its index. atDoubles: where p.carried, its values at the
  // doubles its nodes round to.
  int add(const Panel& p, const double* atDoubles = nullptr);
  // The panels from first on, made in order along the range, take the place
  // of panel i along it (-1: the first panels of a run, in place of none).
  void takePlace(int i, int first);
  void setError(int i, double error) { panels_[i].error = errors_[i] = error; }
  Panel& operator[](int i) { return panels_[i]; }
  const Panel& operator[](int i) const { return panels_[i]; }
  int size() const { return static_cast<int>(panels_.size()); }
  std::vector<Panel>::const_iterator begin() const { return panels_.begin(); }
  std::vector<Panel>::const_iterator end() const { return panels_.end(); }
  const double* errors() const { return errors_.data(); }
  const Span& span(int i) const { return spans_[i]; }
  // Panel i's values at the doubles its nodes round to, the values seen
  // there.
  const double* atDoubles(int i) const {
    return panels_[i].carried ? &carried_[carriedAt_[i]] : panels_[i].y;
  }
  // Those not split, in order along the range, into order.
  void along(std::vector<int>& order) const;

 private:
  std::vector<Panel> panels_;
  std::vector<double> errors_;
  std::vector<Span> spans_;
  // The values at the doubles of the panels whose values were carried onto
  // the nodes, kNodes each, and where each panel's start among them.
  std::vector<double> carried_;
  std::vector<int> carriedAt_;
  int head_ = -1;  // the first along the range
};

// What the values a panel holds say about it: the part of the integral they
// show the panel misses, from the values in its half towards a and in its
// half towards b; and where to split it.
struct Agreement {
  double errorA = 0, errorB = 0;
  // What values show that stand within rounding of another point seen (as
  // beside a located jump, where f takes neither side's value): part of the
  // panel's error, but no sign of anything it missed between its points.
  double errorAtPoints = 0;
  double split = 0;  // at the value that shows the most
  bool found = false;
};
// Compares the values seen inside the panel [p.a, p.b] (at its ends too)
// with its polynomial. held: those values, in any order; a value that the
// polynomial does not reproduce counts with the width it stands for, the
// distance to the nearest other point seen in the panel (a node, another
// value, an end). A value at an end that the polynomial does not reproduce is
// passed to jumpsAt: where f jumps right there, it belongs to the panel
// beyond.
// poly: the panel's polynomial (Interpolant(p, nearSingular)).
Agreement compare(const Panel& p, const Interpolant& poly, const Seen* held, int n,
                  const std::function<bool(const Seen&)>& jumpsAt);

// Every value an integration has seen, for the panels that hold them: the
// first look's (ascending), and those kept while refining (in the order they
// were taken), which join the others, ascending, at each check; the nodes of
// a panel are held by the panels split from it.
class SeenValues {
 public:
  SeenValues(const std::vector<Seen>& look, const std::vector<Seen>& kept, std::vector<Seen>& extra,
             std::vector<Seen>& held)
      : look_(look), kept_(kept), extra_(extra), held_(held) {}
  // The values kept since the last call join the others; the panels they
  // fall in (inside or at an end; order: the panels alive, along the range)
  // are to be checked again, as every value stays with its panel.
  void takeNew(Panels& panels, const std::vector<int>& order);
  // The values inside the panel p and at its ends, among panels (where its
  // forebears are); good until the next call.
  std::span<const Seen> heldBy(const Panel& p, const Panels& panels);

 private:
  const std::vector<Seen>& look_;
  const std::vector<Seen>& kept_;
  std::vector<Seen>& extra_;  // those kept while refining, finite, ascending
  std::vector<Seen>& held_;
  std::size_t taken_ = 0;  // the kept values already among them
};

}  // namespace orveval
