// The first look's search for stretches without a value: the parts of the
// range where the function is not proven defined are sampled closely enough
// that a stretch without a value 1/1000 of the range wide always holds a
// sample, while a function proven defined over the whole range costs one
// proof.
#pragma once

#include "orveval/quadrature.h"
#include "orveval/survey.h"

namespace orveval {

// The range is cut into this many pieces at most: a proof that fails is
// tried again on each half, down to pieces of 1/kProofPieces of the range.
constexpr int kProofPieces = 1024;
// A proof, evaluating the formula over an interval, costs about as much as
// this many evaluations at a point.
constexpr int kProofCost = 4;

// Proves f defined over the doubles inside (a, b) by given.defined, halving
// where it fails; each piece 1/kProofPieces of the range wide that is not
// proven (all of them without a proof) is sampled at its middle, the samples
// standing less than 1/1000 of the range apart, until one without a value
// has none at the double beside it either (a stretch without value: the
// integral does not exist). f keeps the values (finite or not), which join
// those the look has seen. False when that needs more work than
// given.lookWork allows.
bool lookWhereUnproven(Sampler& f, double a, double b, const Samples& given);

}  // namespace orveval
