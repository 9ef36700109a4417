// Any formula text: the evaluator returns, with one of its codes, and a value
// that is finite whenever the code is 0. Evaluating the same text again gives
// the same outcome.
//
// Input: the formula, then optionally, one per line, the texts of the two
// exponent-fraction contexts: the Graph window's numerator, numerator for a
// negative exponent, denominator and "OK" flag, then the Evaluator window's.
#include "evaluator/evaluator.h"

#include <QString>
#include <QStringList>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

class FuzzHost : public EvaluatorHost {
 public:
  ExponentFraction graph;
  ExponentFraction window;
  ExponentFraction graphFraction() override { return graph; }
  ExponentFraction evaluatorFraction() override { return window; }
  int message(const QString&, int, const QString&) override { return 1; }
  QDateTime now() override { return QDateTime(QDate(2024, 2, 29), QTime(13, 5, 7)); }
  double rnd(double) override { return 0.25; }
};

void take(const QStringList& lines, int i, QString& field) {
  if (i < lines.size()) field = lines[i];
}

bool sameOutcome(double a, double b) {
  return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QStringList lines =
      QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size))
          .split(QLatin1Char('\n'));
  FuzzHost host;
  take(lines, 1, host.graph.txtY3);
  take(lines, 2, host.graph.txtY2);
  take(lines, 3, host.graph.txtImenilac);
  take(lines, 4, host.graph.lblY3);
  take(lines, 5, host.window.txtY3);
  take(lines, 6, host.window.txtY2);
  take(lines, 7, host.window.txtImenilac);
  take(lines, 8, host.window.lblY3);

  Evaluator ev(&host);
  const double v = ev.Evaluate(lines[0], true);
  const int code = ev.error();
  if (code != 0 && code != 1 && code != 2 && code != 4 && code != 8 && code != 16) std::abort();
  if (code == 0 && !std::isfinite(v)) std::abort();
  if (ev.Assigned() != (code == 0)) std::abort();

  const double again = ev.Result();
  if (ev.error() != code || !sameOutcome(v, again)) std::abort();
  return 0;
}
