// Wynn's epsilon algorithm: the limit of a sequence whose errors shrink like a
// sum of geometric terms (r^n, n r^n, ...), as the integrals over a mesh
// refined level by level towards a singular point do. Each new element gives
// the best limit the table holds and an estimate of its error, taken from how
// far the last limits lie apart.
#pragma once

namespace orveval {

class EpsilonTable {
 public:
  struct Limit {
    double value;
    double error;  // infinity until three limits could be compared
  };

  // Appends the next element of the sequence and extrapolates.
  Limit add(double element);
  void clear();
  // The elements added since the last clear.
  int size() const { return count_; }

 private:
  // The table's last three antidiagonals, newest first: entry c of one is
  // the column-c entry ending at that element. A long table only amplifies
  // rounding, so the columns stop at kMaxColumns.
  static constexpr int kMaxColumns = 50;
  double diagonals_[3][kMaxColumns] = {};
  int length_[3] = {};
  int count_ = 0;
  double limits_[3] = {};  // the last three limits, oldest first
  int limitCount_ = 0;
};

}  // namespace orveval
