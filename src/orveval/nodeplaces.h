// A panel's values at its rule's own nodes. The nodes are no doubles: each is
// sampled at the double placeNodes rounds it to, up to half a unit in the
// last place of x away. Over a panel only some thousand such units wide, or
// where the function changes fast against them (a peak 1e-12 wide at x near
// 1), that moves the values far beyond their own rounding, and the rule and
// its polynomial, which take them for the values at the nodes, go wrong by as
// much however small the panel. The values at the nodes follow from those at
// the doubles' true places by the polynomial through them.
#pragma once

namespace orveval {

// The values at the exact nodes of the rule over [a, b] into out, from y,
// the values at the doubles x that placeNodes gives (kNodes of each). False,
// out untouched, where no value would move by what the integral is sought
// to, or where one would move by a good share of the values' spread, which no
// rounding of a smooth function's places does: the values are then best
// taken as they are.
bool valuesAtExactNodes(double a, double b, const double* x, const double* y, double* out);
// How far each exact node of the rule over [a, b] stands from the double x
// that placeNodes gives for it (the node minus x) into off, where moving the
// values y there matters, as valuesAtExactNodes judges; false, off
// undefined, where it does not.
bool nodesOff(double a, double b, const double* x, const double* y, double* off);

}  // namespace orveval
