// The expression evaluator: turns one formula text into one number.
//
// A recursive descent directly over the text: a sum level, a product level and
// a factor level, five scanners and a table of 54 functions. Failures come
// back as a code in error(): 1 decimal separator, 2 syntax, 4 symbols,
// 8 brackets, 16 cannot evaluate. Every "^" follows the exponent-fraction rule
// of the two fraction contexts (the Graph window's and the Evaluator
// window's), which the evaluator reads through its host.
//
//   Evaluator ev;                        // works on its own
//   double v = ev.Evaluate("2+3*4", true);
//   int code = ev.error();               // 0
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>

// The texts of one exponent-fraction context: numerator, numerator for a
// negative exponent, denominator, the "OK" flag and (Evaluator window only)
// the "GOT" mark of its load step.
struct ExponentFraction {
  QString txtY3 = QStringLiteral("1");
  QString txtY2;
  QString txtImenilac = QStringLiteral("1");
  QString lblY3 = QStringLiteral("OK");
  QString lblGot;
};

// The deterministic generator behind RND: never seeded from the clock, so the
// sequence is the same on every start.
class RndGenerator {
 public:
  // x > 0: the next number; x = 0: the last one again; x < 0: a number fixed
  // by x alone (it also restarts the sequence from there). Always in [0, 1).
  double next(double x);

 private:
  std::uint32_t seed_ = 0x50000;
};

// What an evaluation touches outside the evaluator. The defaults make an
// evaluator that works alone: both contexts at their initial texts, pen hooks
// that do nothing, no result sink; message boxes go to MsgBox (which shows
// nothing until the program installs its dialogs).
class EvaluatorHost {
 public:
  virtual ~EvaluatorHost();

  // The Graph window's context and the Evaluator window's context, read fresh
  // on every "^" (reading may load the window that holds it).
  virtual ExponentFraction graphFraction();
  virtual ExponentFraction evaluatorFraction();
  // The Graph window's pen: axes colour (Boje2) or graph colour (Boje3).
  virtual void Boje2() {}
  virtual void Boje3() {}
  // The result sink: a successful evaluation with messages hands its value
  // here (the Evaluator window shows it when it is visible).
  virtual void showResult(double value) { (void)value; }
  // A message box (text, MsgBox style, title; an empty title is the application's).
  virtual int message(const QString& prompt, int style, const QString& title);
  // The local date and time (TIMER, YEAR ... SECOND).
  virtual QDateTime now();
  // RND of the function table; the default shares one generator per process.
  virtual double rnd(double x);
};

class Evaluator {
 public:
  // Uses the program's host when one is installed, else the standalone one.
  Evaluator() = default;
  // Uses the given host (not owned; it must outlive the evaluator).
  explicit Evaluator(EvaluatorHost* host) : host_(host) {}

  // The host every evaluator without its own host uses (the program installs
  // the windows' host); nullptr restores the standalone host.
  static void setProgramHost(EvaluatorHost* host);
  static EvaluatorHost* programHost();

  // Prepares the text (blanks removed, upper case, "." turned into ",") and
  // stores it; code, result and Assigned stay as they are.
  void Expression(const QString& NewExpr);
  QString Expression() const { return expression_; }

  // The code of the last evaluation.
  int error() const { return code_; }
  // Evaluates the stored text anew.
  double Result();
  // True when the last evaluation ended with code 0.
  bool Assigned() const { return assigned_; }
  // True when the last evaluation met a function outside its domain that
  // answers "undefined" (ARCSEC, ARCCOSEC); the value is then 100.
  bool undefined() const { return undefined_; }

  // Stores Expressn, evaluates it and, unless Silent, reports the outcome:
  // the error message, "Undefined.", or the value to the result sink.
  double Evaluate(const QString& Expressn, bool Silent);

  // Whether a formula as typed is within the evaluator's limits: at most
  // kMaxLength characters once prepared, and brackets less than kMaxDepth
  // deep. A formula beyond them gets code 16 and, unless Silent, the
  // evaluator's message for it.
  bool WithinLimits(const QString& Expressn, bool Silent);
  // Evaluates silently a text the program built from a formula that passed
  // WithinLimits by putting bracketed numbers in for its variables: the
  // limits were applied to the formula, so the text may be longer than
  // kMaxLength and its brackets one level deeper.
  double EvaluateFilled(const QString& Expressn);

  // Replaces every occurrence, searching again from the start after each
  // replacement. An empty StrToReplace, or one equal to StrToInsert, changes
  // nothing; an insert that contains the searched text is replaced in one
  // pass (it would never end otherwise). Throws rt::RuntimeError(6) when an
  // occurrence lies beyond character 32,767, or when the text grows longer
  // than 32,767 characters and than it was.
  static QString ReplaceText(const QString& SourceText, const QString& StrToReplace,
                             const QString& StrToInsert);
  // True when the last character of the text is an odd digit. Throws
  // rt::RuntimeError(13) for an empty text or a last character that is not a digit.
  static bool IsItOdd(const QString& text);
  // Substring of the text's local 8-bit form (1-based start, length in bytes).
  static QString MidMbcs(const QString& str, int start, int length);
  // n! as n * factorial2(n - 1), factorial2(0) = 1. Throws rt::RuntimeError:
  // 5 for a negative n, 6 when the product overflows (n >= 171).
  static double factorial2(std::int16_t n);
  // The names of the function table, in the order of comparison.
  static const QStringList& functionNames();

  // Longest text evaluated; a longer one fails with code 16.
  static constexpr int kMaxLength = 32767;
  // Deepest bracket nesting; deeper brackets fail with code 16.
  static constexpr int kMaxDepth = 256;

 private:
  struct Failure {};  // a run-time failure travelling to its trap
  struct Fraction;

  EvaluatorHost& host() const;
  // Evaluates the stored text within the given limits.
  double ResultWithin(qsizetype maxLength, int maxDepth);
  // Shows the message of a failed evaluation.
  void tellCode();

  double SumLevel(QStringView text);
  double ProductLevel(QStringView text);
  double FactorLevel(QStringView text, char16_t& op);
  double Operand(QStringView& s, int kind);
  double ReadNumber(QStringView& text);
  QStringView TakeBracket(QStringView& text);
  double CallOperand(QStringView& s);
  double ApplyFunction(QStringView name, QStringView arg);
  double Compute(QStringView name, double x);
  double Power(double b, double e);
  double FractionRule(const Fraction& f, bool graph, double b, double e);
  void GraphHooks(const Fraction& f, double b, double e);

  EvaluatorHost* host_ = nullptr;
  QString expression_;
  double result_ = 0;
  int code_ = 0;
  bool assigned_ = false;
  bool undefined_ = false;
  int depth_ = 0;
  int maxDepth_ = kMaxDepth;
};
