/*
 * Evaluates a prepared formula text to one double by recursive descent over string views. SumLevel
 * splits the text at top-level "+" and "-", ProductLevel splits each piece at "*" and "/", and
 * FactorLevel reads one signed operand with at most one "^" power. The operand scanners (bracket,
 * number, function call) each advance the view they are given. All levels share code_, the error
 * code: once it is nonzero the product, factor and function levels return 0 at once. depth_ counts
 * SumLevel nesting against maxDepth_. Expression must store the text before Result or ResultWithin
 * evaluates it, and Power reads the host's two exponent-fraction contexts on every "^".
 */
#include "evaluator/evaluator.h"

#include "common/runtime.h"
#include "platform/msgbox.h"

#include <QByteArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

// The evaluator works on views of the prepared text: every level and scanner
// takes a QStringView and consumes from its front, so no level copies or
// allocates. A run-time failure throws Failure to the nearest trap (the
// product level, the function table, or Result for the outermost sum), which
// stores code 16 and yields 0.

namespace {

constexpr double kE = 2.71828182845905;

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// An empty view yields 0, which kindOf treats as a call, so an empty operand ends in CallOperand
// and gets code 2.
char16_t first(QStringView s) { return s.isEmpty() ? char16_t(0) : s.front().unicode(); }

// Whether the running bracket depth of the text goes below zero: the operator
// finder meets a ")" without its "(" while the splitter cuts this text.
bool hasStrayClose(QStringView t) {
  // Only a drop below zero counts: "(1))(" returns true at the second ")", while an unclosed "(("
  // returns false and is left to TakeBracket.
  int depth = 0;
  for (QChar ch : t) {
    const char16_t c = ch.unicode();
    if (c == u'(') ++depth;
    else if (c == u')' && --depth < 0) return true;
  }
  return false;
}

// Where the piece that starts at pos ends: the next operator op1 or op2 at
// bracket depth 0 that is not the piece's first character, or the end of the
// text (also when a stray ")" stops the search).
qsizetype pieceEnd(QStringView t, qsizetype pos, char16_t op1, char16_t op2) {
  // An operator at pos itself is skipped, so a leading sign stays with its piece: for "-2+3" from
  // pos 0 the result is 2, giving the pieces "-2" and "+3".
  int depth = 0;
  const qsizetype n = t.size();
  for (qsizetype i = pos; i < n; ++i) {
    const char16_t c = t[i].unicode();
    if (c == op1 || c == op2) {
      if (depth == 0 && i > pos) return i;
    } else if (c == u'(') {
      ++depth;
    } else if (c == u')') {
      // The rest of the text becomes one piece; the caller's hasStrayClose check has already set
      // code 8 for it.
      if (--depth < 0) return n;
    }
  }
  return n;
}

// The 54 names of the function table, in the order of comparison.
enum Fn {
  // The order must match kNames index by index, because lookup returns a position in kNames and
  // Compute switches on it as an Fn.
  fZARN,
  fSIN,
  fCOS,
  fTAN,
  fCOTAN,
  fATN,
  fEXP,
  fLOG,
  fLN,
  fFIX,
  fINT,
  fRND,
  fSGN,
  fABS,
  fSQR,
  fNIL,
  fCBR,
  fCBR2,
  fQVR,
  fPBR,
  fCUB,
  fBIN,
  fQVD,
  fPNT,
  fARCSIN,
  fARCCOS,
  fARCSEC,
  fARCCOSEC,
  fARCCOTAN,
  fSEC,
  fCOSEC,
  fHSIN,
  fHCOS,
  fHTAN,
  fHSEC,
  fHCOSEC,
  fHCOTAN,
  fHARCSIN,
  fHARCCOS,
  fNFACT,
  fHARCTAN,
  fHARCSEC,
  fHARCCOSEC,
  fHARCCOTAN,
  fTIMER,
  fYEAR,
  fMONTH,
  fDAY,
  fWEEKDAY,
  fHOUR,
  fMINUTE,
  fSECOND,
  fPI,
  fE,
  fCount
};

// Names are matched exactly and in upper case, which works because Expression upper-cases the text
// ("sin" becomes "SIN").
constexpr const char* kNames[fCount] = {
    "ZARN",    "SIN",     "COS",       "TAN",       "COTAN",    "ATN",     "EXP",     "LOG",
    "LN",      "FIX",     "INT",       "RND",       "SGN",      "ABS",     "SQR",     "NIL",
    "CBR",     "CBR2",    "QVR",       "PBR",       "CUB",      "BIN",     "QVD",     "PNT",
    "ARCSIN",  "ARCCOS",  "ARCSEC",    "ARCCOSEC",  "ARCCOTAN", "SEC",     "COSEC",   "HSIN",
    "HCOS",    "HTAN",    "HSEC",      "HCOSEC",    "HCOTAN",   "HARCSIN", "HARCCOS", "N!",
    "HARCTAN", "HARCSEC", "HARCCOSEC", "HARCCOTAN", "TIMER",    "YEAR",    "MONTH",   "DAY",
    "WEEKDAY", "HOUR",    "MINUTE",    "SECOND",    "PI",       "E"};

int lookup(QStringView name) {
  const qsizetype n = name.size();
  // No name in kNames is longer than 9 characters (HARCCOSEC, HARCCOTAN), so longer names are
  // rejected without comparing.
  if (n == 0 || n > 9) return -1;
  for (int i = 0; i < fCount; ++i) {
    const char* k = kNames[i];
    if (static_cast<qsizetype>(std::strlen(k)) != n) continue;
    qsizetype j = 0;
    while (j < n && name[j].unicode() == static_cast<char16_t>(k[j])) ++j;
    if (j == n) return i;
  }
  return -1;
}

// Created on first use and shared by every evaluator that has neither its own host nor a program
// host.
EvaluatorHost& standaloneHost() {
  static EvaluatorHost h;
  return h;
}

// Returns a reference so setProgramHost can write the slot and host() can read it; the pointer is
// not owned.
EvaluatorHost*& programHostSlot() {
  static EvaluatorHost* h = nullptr;
  return h;
}

// Codes 1, 2, 4 and 8 have their own messages; 16 and any other code get the general one.
QString messageFor(int code) {
  switch (code) {
    case 1: return QStringLiteral("Check decimal separator placement!");
    case 2: return QStringLiteral("Check syntax!");
    case 4: return QStringLiteral("Check symbols placement!");
    case 8: return QStringLiteral("Check bracket placement!");
    default:
      return QStringLiteral(
          "Can't evaluate.\r\nProbable reasons are:\r\n- Invalid input\r\n"
          "- Function is undefined for this argument.\r\n"
          "- In this form, function is undefined for negative argument.\r\n"
          "Try to use PREDEFINED functions, or draw function first.");
  }
}

}  // namespace

// ---- host -------------------------------------------------------------------

EvaluatorHost::~EvaluatorHost() = default;

// With the defaults, numerator and denominator are both "1", so Power's read finds them equal and
// leaves the context inactive: a host that does not override these always gets the plain power.
ExponentFraction EvaluatorHost::graphFraction() { return ExponentFraction{}; }
ExponentFraction EvaluatorHost::evaluatorFraction() { return ExponentFraction{}; }

int EvaluatorHost::message(const QString& prompt, int style, const QString& title) {
  return MsgBox(prompt, style, title);
}

QDateTime EvaluatorHost::now() { return QDateTime::currentDateTime(); }

// The function-local static makes every evaluator that uses the default rnd share one sequence.
double EvaluatorHost::rnd(double x) {
  static RndGenerator g;
  return g.next(x);
}

double RndGenerator::next(double x) {
  // For x < 0 the seed comes from the 24 low bits of the float's bit pattern plus its top byte, so
  // the same negative x always yields the same seed; the step below then advances it once.
  if (x < 0) {
    const float f = static_cast<float>(x);
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    seed_ = (bits + (bits >> 24)) & 0xFFFFFFu;
  }
  // The uint32 product wraps, and the mask keeps 24 bits, so seed_ / 2^24 lies in [0, 1). With x =
  // 0 the seed is left as it is and the last value is returned again.
  if (x != 0) seed_ = (seed_ * 0x43FD43FDu + 0xC39EC3u) & 0xFFFFFFu;
  return seed_ / 16777216.0;
}

// ---- public members ---------------------------------------------------------------

void Evaluator::setProgramHost(EvaluatorHost* host) { programHostSlot() = host; }
EvaluatorHost* Evaluator::programHost() { return programHostSlot(); }

// Precedence: the evaluator's own host, then the program host, then the shared standalone host.
EvaluatorHost& Evaluator::host() const {
  if (host_) return *host_;
  if (EvaluatorHost* h = programHostSlot()) return *h;
  return standaloneHost();
}

void Evaluator::Expression(const QString& NewExpr) {
  // Blanks removed (only the space character), upper case, "." -> ",".
  const qsizetype n = NewExpr.size();
  // An all-ASCII text takes the in-place path below; any other text uses Qt's general remove,
  // upper-casing and replace.
  bool ascii = true;
  for (QChar c : NewExpr)
    if (c.unicode() >= 128) {
      ascii = false;
      break;
    }
  if (!ascii) {
    QString t = NewExpr;
    t.remove(QLatin1Char(' '));
    t = t.toUpper();
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    expression_ = t;
    return;
  }
  // The output is never longer than the input, so sizing to n first and trimming to k afterwards
  // is enough: "2 * x.5" becomes "2*X,5".
  expression_.resize(n);
  QChar* out = expression_.data();
  qsizetype k = 0;
  for (QChar ch : NewExpr) {
    char16_t c = ch.unicode();
    if (c == u' ') continue;
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
    else if (c == u'.') c = u',';
    out[k++] = QChar(c);
  }
  expression_.resize(k);
}

double Evaluator::Result() { return ResultWithin(kMaxLength, kMaxDepth); }

double Evaluator::ResultWithin(qsizetype maxLength, int maxDepth) {
  // code_, undefined_ and depth_ are reset on every run, since the levels only ever set them.
  code_ = 0;
  undefined_ = false;
  depth_ = 0;
  maxDepth_ = maxDepth;
  double v = 0;
  if (expression_.size() > maxLength) {
    code_ = 16;
  } else {
    // The catch takes Failure from the outermost SumLevel (depth limit, non-finite sum) and any
    // other throw that escapes the inner traps.
    try {
      v = SumLevel(expression_);
    } catch (...) {
      code_ = 16;
      v = 0;
    }
  }
  // result_ and assigned_ are updated on failure too; assigned_ is true only for code 0.
  result_ = v;
  assigned_ = code_ == 0;
  return v;
}

void Evaluator::tellCode() {
  host().message(messageFor(code_), vbOKOnly | vbCritical, QStringLiteral("Error"));
}

// Reporting order: an error code first, then the undefined mark, and only then the value to the
// result sink.
double Evaluator::Evaluate(const QString& Expressn, bool Silent) {
  Expression(Expressn);
  const double v = Result();
  if (!Silent) {
    if (code_ != 0) tellCode();
    else if (undefined_)
      host().message(QStringLiteral("Undefined."), vbOKOnly | vbInformation, QString());
    else host().showResult(v);
  }
  return result_;
}

bool Evaluator::WithinLimits(const QString& Expressn, bool Silent) {
  Expression(Expressn);
  bool within = expression_.size() <= kMaxLength;
  // The depth test matches SumLevel: each "(" (including a function's) adds one SumLevel call
  // above the outermost one, so 255 nested brackets pass, while the 256th makes within false here
  // and would reach the depth limit there.
  for (qsizetype i = 0, depth = 0; within && i < expression_.size(); ++i) {
    if (expression_[i] == QLatin1Char('(')) within = ++depth < kMaxDepth;
    else if (expression_[i] == QLatin1Char(')')) --depth;
  }
  // A passing formula clears the code but leaves assigned_ as it was.
  code_ = within ? 0 : 16;
  if (!within) {
    assigned_ = false;
    if (!Silent) tellCode();
  }
  return within;
}

double Evaluator::EvaluateFilled(const QString& Expressn) {
  Expression(Expressn);
  // Each number put in stands in one pair of brackets of its own.
  return ResultWithin(std::numeric_limits<qsizetype>::max(), kMaxDepth + 1);
}

QString Evaluator::ReplaceText(const QString& SourceText, const QString& StrToReplace,
                               const QString& StrToInsert) {
  if (StrToReplace.isEmpty() || StrToReplace == StrToInsert) return SourceText;
  if (StrToInsert.contains(StrToReplace))
    return rt::ReplaceAll(SourceText, StrToReplace, StrToInsert);
  QString work = SourceText;
  // The text may grow up to the larger of its own size and kMaxLength before the replacement
  // fails.
  const qsizetype longest = std::max<qsizetype>(SourceText.size(), kMaxLength);
  qsizetype p = work.indexOf(StrToReplace);
  long rounds = 0;
  // Example: "aab" with "ab" replaced by "b" becomes "ab" at p = 1; the search resumes at max(0, 1
  // - 2 + 1) = 0 and finds "ab" again, giving "b".
  while (p >= 0) {
    // Positions are counted in 16 bits; a text that keeps growing or turning
    // in circles ends the same way.
    if (p >= kMaxLength || ++rounds > 1000000) throw rt::RuntimeError(rt::errOverflow);
    work.replace(p, StrToReplace.size(), StrToInsert);
    if (work.size() > longest) throw rt::RuntimeError(rt::errOverflow);
    // Nothing before p matched, so the next match overlaps the insert at the
    // earliest: the search goes on from there.
    p = work.indexOf(StrToReplace, std::max<qsizetype>(0, p - StrToReplace.size() + 1));
  }
  return work;
}

bool Evaluator::IsItOdd(const QString& text) {
  if (text.isEmpty() || !isDigit(text.back().unicode()))
    throw rt::RuntimeError(rt::errTypeMismatch);
  // Only the last character matters: "12,3" gives true and "10" gives false.
  return (text.back().unicode() - u'0') % 2 == 1;
}

QString Evaluator::MidMbcs(const QString& str, int start, int length) {
  // Start and length count bytes of the local 8-bit encoding, not characters; a start beyond the
  // last byte gives an empty string, and a length past the end is clipped by mid.
  const QByteArray bytes = str.toLocal8Bit();
  if (start < 1 || length <= 0 || start > bytes.size()) return QString();
  return QString::fromLocal8Bit(bytes.mid(start - 1, length));
}

double Evaluator::factorial2(std::int16_t n) {
  if (n < 0) throw rt::RuntimeError(rt::errInvalidArgument);
  double f = 1;
  // n is at most 32767, so the loop is bounded; from 171 on the product becomes infinite and the
  // check below throws.
  for (int k = 1; k <= n; ++k) f = k * f;
  if (!std::isfinite(f)) throw rt::RuntimeError(rt::errOverflow);
  return f;
}

const QStringList& Evaluator::functionNames() {
  // The list is built once from kNames on the first call.
  static const QStringList names = [] {
    QStringList l;
    for (const char* n : kNames) l << QString::fromLatin1(n);
    return l;
  }();
  return names;
}

// ---- levels -----------------------------------------------------------------------

double Evaluator::SumLevel(QStringView text) {
  // The check comes before the guard increments depth_; the guard's destructor decrements it on
  // every exit, including a throw, so depth_ stays balanced when a trap catches a Failure.
  if (depth_ >= maxDepth_) throw Failure{};
  struct Depth {
    int& d;
    explicit Depth(int& x) : d(++x) {}
    ~Depth() { --d; }
  } guard(depth_);

  // The splitter cuts the whole text before any piece is computed, so a stray
  // ")" is reported before the products run.
  if (hasStrayClose(text)) code_ = 8;
  if (code_ != 0) return 0;  // every product would yield 0
  double acc = 0;
  qsizetype pos = 0;
  // The loop runs at least once, so an empty text such as the inside of "()" reaches FactorLevel
  // as an empty operand and gets code 2. "1-2+3" gives the pieces "1", "-2" and "+3", summed to 2.
  do {
    const qsizetype end = pieceEnd(text, pos, u'+', u'-');
    acc += ProductLevel(text.sliced(pos, end - pos));
    // The Failure goes to the nearest trap: an enclosing ProductLevel or ApplyFunction, or
    // ResultWithin for the outermost sum.
    if (!std::isfinite(acc)) throw Failure{};
    pos = end;
  } while (pos < text.size());
  return acc;
}

double Evaluator::ProductLevel(QStringView text) {
  if (code_ != 0) return 0;
  try {
    if (hasStrayClose(text)) code_ = 8;
    // acc starts at 0 and FactorLevel reports "+" for a piece without a leading operator, so the
    // first factor is added to 0. "6/3*2" gives the pieces "6", "/3" and "*2": 6, then 2, then 4.
    double acc = 0;
    char16_t op = 0;
    qsizetype pos = 0;
    do {
      const qsizetype end = pieceEnd(text, pos, u'*', u'/');
      const double v = FactorLevel(text.sliced(pos, end - pos), op);
      switch (op) {
        case u'+': acc = acc + v; break;
        case u'*': acc = acc * v; break;
        case u'/':
          if (v == 0) throw Failure{};
          acc = acc / v;
          break;
        default: break;
      }
      if (!std::isfinite(acc)) throw Failure{};
      pos = end;
    } while (pos < text.size());
    return acc;
  } catch (...) {
    code_ = 16;
    return 0;
  }
}

namespace {
enum Kind { kBracket, kNumber, kCall };
// A text that starts with neither "(" nor a digit, such as ",5" or "X", is scanned as a call and
// fails with code 2 when it has no "(".
Kind kindOf(QStringView s) {
  const char16_t c = first(s);
  return c == u'(' ? kBracket : isDigit(c) ? kNumber : kCall;
}
}  // namespace

double Evaluator::FactorLevel(QStringView text, char16_t& op) {
  if (code_ != 0) return 0;
  op = u'+';
  // Only one leading character is stripped: "--2" leaves "-2", which is scanned as a call and gets
  // code 2.
  bool neg = false;
  QStringView s = text;
  const char16_t c = first(s);
  Kind kind;
  if (isDigit(c)) {
    kind = kNumber;
  } else if (c == u'-') {
    neg = true;
    s = s.sliced(1);
    kind = kindOf(s);
  } else if (c == u'+' || c == u'*' || c == u'/') {
    op = c;
    s = s.sliced(1);
    kind = kindOf(s);
  } else if (c == u'(') {
    kind = kBracket;
  } else {
    kind = kCall;
  }
  // Operand advances s past what it read, so a non-empty s afterwards holds the character that
  // follows the first operand.
  const double v = Operand(s, kind);
  double r;
  if (s.isEmpty()) {
    r = v;
  } else {
    const char16_t nextc = s.front().unicode();
    s = s.sliced(1);
    // The second operand is read before the operator between them is examined.
    const double e = Operand(s, kindOf(s));
    // Any other character between the operands sets code 4. For "2SIN(1)", "IN(1)" is read as a
    // call to an unknown name, which sets 2, and then this branch replaces it with 4.
    if (nextc == u'^') {
      r = Power(v, e);
    } else {
      code_ = 4;
      r = 0;
    }
  }
  // Only one "^" is handled: in "2^3^2" the remaining "^2" sets code 2.
  if (!s.isEmpty()) code_ = 2;
  // The sign is applied after the power, so "-2^2" gives -4.
  return neg ? -r : r;
}

double Evaluator::Operand(QStringView& s, int kind) {
  switch (kind) {
    case kBracket: return SumLevel(TakeBracket(s));
    case kNumber: return ReadNumber(s);
    default: return CallOperand(s);
  }
}

double Evaluator::ReadNumber(QStringView& text) {
  // The small buffer serves short texts and big serves longer ones; n is the whole remaining text,
  // so the buffer always holds every character copied.
  char small[72] = {};
  std::string big;
  char* buf = small;
  const qsizetype n = text.size();
  if (n >= static_cast<qsizetype>(sizeof small)) {
    big.resize(static_cast<size_t>(n) + 1);
    buf = big.data();
  }
  qsizetype len = 0, i = 0;
  bool seen = false, nonZeroInt = false;
  for (; i < n; ++i) {
    const char16_t c = text[i].unicode();
    if (isDigit(c)) {
      buf[len++] = static_cast<char>(c);
      if (!seen) nonZeroInt = nonZeroInt || c != u'0';
    } else if (c == u',') {
      if (seen) {
        code_ = 1;
        // The second "," is left at the front of text, so FactorLevel goes on to examine it.
        break;  // the rest begins with this second separator
      }
      seen = true;
      buf[len++] = '.';
    } else {
      break;
    }
  }
  text = text.sliced(i);
  // A trailing separator is dropped, so "5," reads as 5.
  if (len > 0 && buf[len - 1] == '.') --len;
  double v = 0;
  const auto res = std::from_chars(buf, buf + len, v, std::chars_format::fixed);
  // A huge integer part throws, while a fraction such as "0,000…1" too small for a double reads as
  // 0.
  if (res.ec == std::errc::result_out_of_range) {
    if (nonZeroInt) throw Failure{};  // beyond the double range
    v = 0;                            // only a vanishing fraction
  }
  return v;
}

QStringView Evaluator::TakeBracket(QStringView& text) {
  // Precondition: text starts with "(". "(1+(2))^2" returns "1+(2)" and leaves "^2" in text.
  int depth = 1;
  const qsizetype n = text.size();
  for (qsizetype i = 1; i < n; ++i) {
    const char16_t c = text[i].unicode();
    if (c == u'(') {
      ++depth;
    } else if (c == u')' && --depth == 0) {
      const QStringView inner = text.sliced(1, i - 1);
      text = text.sliced(i + 1);
      return inner;
    }
  }
  // An unmatched "(" gets code 8 and an empty view, with text left as it was; SumLevel then
  // returns 0 at once because the code is set.
  code_ = 8;
  return QStringView();
}

double Evaluator::CallOperand(QStringView& s) {
  // The name is everything before the first "(", so in "SIN(X)" it is "SIN".
  const qsizetype p = s.indexOf(u'(');
  if (p < 0) {
    code_ = 2;
    return 0;  // the function table returns at once: a code is set
  }
  const QStringView name = s.first(p);
  s = s.sliced(p);
  // An empty list, as in "PI()", gives an empty argument, whose evaluation sets code 2, so even
  // PI, E and the clock functions need an argument such as "PI(0)".
  const QStringView arg = TakeBracket(s);
  return ApplyFunction(name, arg);
}

double Evaluator::ApplyFunction(QStringView name, QStringView arg) {
  if (code_ != 0) return 0;
  try {
    // The argument is always evaluated before the name is looked up, and its value is then passed
    // to Compute.
    const double x = SumLevel(arg);
    return Compute(name, x);
  } catch (...) {
    code_ = 16;
    return 0;
  }
}

namespace {
double chk(double v) {
  if (!std::isfinite(v)) throw 0;
  return v;
}
double divc(double a, double b) {
  if (b == 0) throw 0;
  return chk(a / b);
}
double lnc(double v) {
  // The negated test also rejects NaN, and zero as well as negative values.
  if (!(v > 0)) throw 0;
  return std::log(v);
}
double sqrtc(double v) {
  if (v < 0) throw 0;
  return std::sqrt(v);
}
double sgn(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }
double halfPi() { return 2 * std::atan(1.0); }
}  // namespace

double Evaluator::Compute(QStringView name, double x) {
  // An unknown name gives -1, which falls to the default case and sets code 2.
  const int f = lookup(name);
  switch (f) {
    case fZARN: return chk(std::sin(x) * 10 * std::cos(x));
    case fSIN: return chk(std::sin(x));
    case fCOS: return chk(std::cos(x));
    case fTAN: return chk(std::tan(x));
    case fCOTAN: return divc(1, std::tan(x));
    case fATN: return std::atan(x);
    case fEXP: return chk(std::exp(x));
    case fLOG: return lnc(x) / std::log(10.0);
    case fLN: return lnc(x);
    case fFIX: return std::trunc(x);
    case fINT: return std::floor(x);
    case fRND: return host().rnd(x);
    case fSGN: return sgn(x);
    case fABS: return std::fabs(x);
    case fSQR: return sqrtc(x);
    case fNIL:
      // NIL takes |x| to the power 2/3, so negative arguments get the same value as positive ones,
      // where std::pow alone would give NaN.
      return x > 0 ? chk(std::pow(x, 2.0 / 3.0)) : x < 0 ? chk(std::pow(-x, 2.0 / 3.0)) : 0;
    case fCBR:
      // CBR, CBR2 and PBR mirror the result for negative x, so CBR(-8) gives -2; QVR does not, and
      // a negative argument fails through chk.
      return x > 0 ? chk(std::pow(x, 1.0 / 3.0)) : x < 0 ? -chk(std::pow(-x, 1.0 / 3.0)) : 0;
    case fCBR2:
      return x > 0 ? chk(std::pow(x, -1.0 / 3.0)) : x < 0 ? -chk(std::pow(-x, -1.0 / 3.0)) : 0;
    case fQVR: return chk(std::pow(x, 1.0 / 4.0));
    case fPBR:
      return x > 0 ? chk(std::pow(x, 1.0 / 5.0)) : x < 0 ? -chk(std::pow(-x, 1.0 / 5.0)) : 0;
    case fCUB: return chk(std::pow(x, 3.0));
    case fBIN: return chk(std::pow(x, 2.0));
    case fQVD: return chk(std::pow(x, 4.0));
    case fPNT: return chk(std::pow(x, 5.0));
    case fARCSIN:
      // Defined at +-1 as well (+-pi/2).
      if (std::fabs(x) > 1) throw 0;
      // At exactly +-1 the atan formula below would divide by zero, hence the special cases.
      if (std::fabs(x) == 1) return x * halfPi();
      return std::atan(x / std::sqrt(-x * x + 1));
    case fARCCOS:
      if (std::fabs(x) > 1) throw 0;
      if (x == 1) return 0;
      if (x == -1) return 4 * std::atan(1.0);
      return std::atan(-x / std::sqrt(-x * x + 1)) + 2 * std::atan(1.0);
    case fARCSEC:
    case fARCCOSEC: {
      // Outside |x| >= 1: the undefined mark, drawn in the axes colour.
      if (std::fabs(x) < 1) {
        // undefined_ stays set until the next ResultWithin resets it, even if later calls in the
        // same formula succeed.
        undefined_ = true;
        host().Boje2();
        return 100;
      }
      const double v = f == fARCSEC ? std::acos(1 / x) : std::asin(1 / x);
      host().Boje3();
      return v;
    }
    case fARCCOTAN: return halfPi() - std::atan(x);
    case fSEC: return divc(1, std::cos(x));
    case fCOSEC: return divc(1, std::sin(x));
    case fHSIN:
    case fHCOS:
    case fHTAN:
    case fHSEC:
    case fHCOSEC:
    case fHCOTAN: {
      // Both exponentials are checked first, so HSIN and its kin fail once e^|x| overflows.
      const double ex = chk(std::exp(x)), emx = chk(std::exp(-x));
      switch (f) {
        case fHSIN: return chk((ex - emx) / 2);
        case fHCOS: return chk((ex + emx) / 2);
        case fHTAN: return divc(ex - emx, emx + ex);
        case fHSEC: return divc(2, emx + ex);
        case fHCOSEC: return divc(2, ex - emx);
        default: return divc(ex + emx, ex - emx);
      }
    }
    case fHARCSIN: return lnc(x + std::sqrt(chk(chk(x * x) + 1)));
    case fHARCCOS: return lnc(x + sqrtc(chk(x * x) - 1));
    case fNFACT: return factorial2(rt::ToInt16(x));
    // divc fails at x = 1, and lnc fails for any x outside (-1, 1), since the quotient is then not
    // positive.
    case fHARCTAN: return lnc(divc(1 + x, 1 - x)) / 2;
    case fHARCSEC: return lnc(divc(sqrtc(-chk(x * x) + 1) + 1, x));
    case fHARCCOSEC: return lnc(divc(sgn(x) * std::sqrt(chk(chk(x * x) + 1)) + 1, x));
    case fHARCCOTAN: return lnc(divc(x + 1, x - 1)) / 2;
    // Seconds since midnight, with the milliseconds as the fraction.
    case fTIMER: return host().now().time().msecsSinceStartOfDay() / 1000.0;
    case fYEAR: return host().now().date().year();
    case fMONTH: return host().now().date().month();
    case fDAY: return host().now().date().day();
    // Qt numbers the days Monday 1 to Sunday 7, so Monday gives 2 and Sunday 7 % 7 + 1 = 1.
    case fWEEKDAY: return host().now().date().dayOfWeek() % 7 + 1;  // Sunday = 1
    case fHOUR: return host().now().time().hour();
    case fMINUTE: return host().now().time().minute();
    case fSECOND: return host().now().time().second();
    case fPI: return 4 * std::atan(1.0);
    case fE: return kE;
    default: code_ = 2; return 0;
  }
}

// ---- fractional powers ----------------------------------------------------------

// The parts of a context the rule uses, read once per power.
struct Evaluator::Fraction {
  // Set by Power's read only when all its conditions hold; an inactive context is never passed to
  // FractionRule.
  bool active = false;
  int pd = 0, qd = 0;  // last digits of the numerator and the denominator
  int y2 = -1;         // last digit of the negative-exponent numerator; -1 unreadable
};

namespace {

int lastDigit(const QString& s) {
  // Only the last character counts: "10" gives 0, and "1," gives -1.
  if (s.isEmpty() || !isDigit(s.back().unicode())) return -1;
  return s.back().unicode() - u'0';
}

// The plain power; fails for a negative base with a non-integer exponent, a
// zero base with a negative exponent and on overflow.
double plainPower(double b, double e) {
  const double r = std::pow(b, e);
  if (!std::isfinite(r)) throw 0;
  return r;
}

// The rows of the rule: sign of e, |e| < 1, sign of b, odd denominator, odd
// numerator, and how r is formed (0 b^e, 1 -((-b)^e), 2 (-b)^e).
struct Row {
  signed char e;
  bool small;
  signed char b;
  bool oddQ, oddP;
  signed char form;
  // Whether a matching row switches the Graph window's pen to the graph colour through Boje3.
  bool hook;
};
// findRow takes the first matching row, so the order matters. Since every row's size test is
// strict and its signs are +-1, no row matches |e| = 1, e = 0 or b = 0.
constexpr Row kRows[19] = {
    {+1, true, +1, true, true, 0, false},   {+1, true, -1, true, true, 1, false},
    {+1, true, -1, false, true, 2, false},  {+1, true, +1, false, true, 0, false},
    {+1, true, +1, true, false, 0, true},   {+1, false, -1, false, true, 2, false},
    {+1, false, +1, false, true, 0, false}, {+1, false, -1, true, true, 1, false},
    {+1, false, +1, true, true, 0, false},  {-1, true, +1, true, false, 0, true},
    {-1, true, +1, false, true, 0, false},  {-1, true, -1, false, true, 2, false},
    {-1, true, +1, true, true, 0, false},   {-1, true, -1, true, true, 1, false},
    {-1, false, -1, true, true, 1, false},  {-1, false, +1, true, true, 0, false},
    {-1, false, +1, true, false, 0, false}, {-1, false, +1, false, true, 0, false},
    {-1, false, -1, false, true, 2, false},
};

// The first row whose conditions all hold (index 0..18), or -1. Rows 10 to 19
// read the negative-exponent numerator: when it cannot be read, strict throws
// (the parity test fails) and otherwise those rows simply do not hold.
int findRow(int pd, int qd, int y2, double b, double e, bool strict) {
  const int eSign = e > 0 ? 1 : e < 0 ? -1 : 0;
  const int bSign = b > 0 ? 1 : b < 0 ? -1 : 0;
  const double ae = std::fabs(e);
  // qd is a single digit from 0 to 9 here, because an active context requires qd >= 0.
  const bool oddQ = qd % 2 == 1;
  for (int i = 0; i < 19; ++i) {
    // The first nine rows, indices 0 to 8, test the numerator's digit, and the rest test the
    // negative-exponent numerator's.
    int p = i < 9 ? pd : y2;
    if (p < 0) {
      if (strict) throw 0;
      return -1;
    }
    const Row& r = kRows[i];
    const bool sizeOk = r.small ? ae < 1 : ae > 1;
    if (r.e == eSign && sizeOk && r.b == bSign && r.oddQ == oddQ && r.oddP == (p % 2 == 1))
      return i;
  }
  return -1;
}

}  // namespace

void Evaluator::GraphHooks(const Fraction& f, double b, double e) {
  // Non-strict: an unreadable y2 only means that no hook fires.
  const int row = findRow(f.pd, f.qd, f.y2, b, e, false);
  if (row >= 0 && kRows[row].hook) host().Boje3();
}

double Evaluator::FractionRule(const Fraction& f, bool graph, double b, double e) {
  // Only a negative base with a non-integer exponent needs the fraction; every
  // other power is the plain one (the graph context still switches its pen).
  if (!(b < 0 && e != std::floor(e))) {
    if (graph && b > 0) GraphHooks(f, b, e);
    return plainPower(b, e);
  }
  double r = 0;
  if (graph && f.qd == f.pd && f.qd % 2 == 1) r = plainPower(b, e);
  // Both last digits even and different, such as pd 2 and qd 4, sets code 4; the power is still
  // computed.
  if (f.pd % 2 == 0 && f.qd % 2 == 0 && f.pd != f.qd) code_ = 4;  // fraction not reduced
  // For b = -8, e = 1/3, pd 1, qd 3: e > 0, |e| < 1, b < 0, odd q and odd p match index 1, form 1,
  // so r = -(8^(1/3)) = -2.
  const int row = findRow(f.pd, f.qd, f.y2, b, e, true);
  // With a negative base and a non-integer exponent std::pow gives NaN, so plainPower throws here
  // and the enclosing ProductLevel turns it into code 16.
  if (row < 0) return plainPower(b, e);
  switch (kRows[row].form) {
    case 1: r = -plainPower(-b, e); break;
    case 2: r = plainPower(-b, e); break;
    default: r = plainPower(b, e); break;
  }
  if (graph && kRows[row].hook) host().Boje3();
  return r;
}

double Evaluator::Power(double b, double e) {
  const auto read = [](const ExponentFraction& x, bool window) {
    Fraction f;
    f.pd = lastDigit(x.txtY3);
    f.qd = lastDigit(x.txtImenilac);
    f.y2 = lastDigit(x.txtY2);
    f.active = x.txtY3 != x.txtImenilac && !x.txtY3.isEmpty() && !x.txtImenilac.isEmpty() &&
               x.lblY3 == QLatin1String("OK") && (!window || x.lblGot == QLatin1String("GOT")) &&
               f.qd >= 0 && f.pd >= 0;
    return f;
  };
  EvaluatorHost& h = host();
  const Fraction g = read(h.graphFraction(), false);
  // The graph context is evaluated first only for its side effects (pen hooks, code 4, a throw);
  // its value is replaced below.
  double r = g.active ? FractionRule(g, true, b, e) : plainPower(b, e);
  // The Evaluator window's context also needs lblGot to read "GOT", so with the default texts it
  // stays inactive.
  const Fraction w = read(h.evaluatorFraction(), true);
  if (w.active) return FractionRule(w, false, b, e);
  // When only the graph context is active, the value is the plain power; FractionRule has already
  // run for its pen hooks.
  if (g.active) r = plainPower(b, e);
  return r;
}
