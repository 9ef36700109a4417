#include "formula/normalizeformula.h"

#include <QStringView>
#include <array>

#include "common/runtime.h"

namespace formula {

namespace {

constexpr bool P = true;   // power row
constexpr bool N = false;  // plain row

// The list, in the order of application.
constexpr std::array<NormalizeRow, 140> kRows = {{
    // The variable: every X, K and k becomes x.
    {u"X", u"x", N},
    {u"K", u"x", N},
    {u"k", u"x", N},
    // Function names written straight against x.
    {u"Nilx", u"nil(x)", N},
    {u"nilx", u"nil(x)", N},
    {u"Cubx", u"cub(x)", N},
    {u"cubx", u"cub(x)", N},
    {u"Logx", u"log(x)", N},
    {u"logx", u"log(x)", N},
    {u"Lnx", u"ln(x)", N},
    {u"lnx", u"ln(x)", N},
    {u"Binx", u"bin(x)", N},
    {u"binx", u"bin(x)", N},
    {u"Sqrx", u"sqr(x)", N},
    {u"sqrx", u"sqr(x)", N},
    {u"sqrtx", u"sqr(x)", N},
    {u"Sqrtx", u"sqr(x)", N},
    {u"Sinx", u"sin(x)", N},
    {u"sinx", u"sin(x)", N},
    {u"Cosx", u"cos(x)", N},
    {u"cosx", u"cos(x)", N},
    {u"atnx", u"atn(x)", N},
    {u"Atnx", u"atn(x)", N},
    {u"Zarnx", u"zarn(x)", N},
    {u"zarnx", u"zarn(x)", N},
    {u"Expx", u"exp(x)", N},
    {u"expx", u"exp(x)", N},
    {u"Exp", u"e^", N},
    {u"exp", u"e^", N},
    {u"Cbrx", u"cbr(x)", N},
    {u"cbrx", u"cbr(x)", N},
    {u"Qvrx", u"qvr(x)", N},
    {u"qvrx", u"qvr(x)", N},
    {u"Pbrx", u"pbr(x)", N},
    {u"pbrx", u"pbr(x)", N},
    {u"Qvdx", u"qvd(x)", N},
    {u"qvdx", u"qvd(x)", N},
    {u"Pntx", u"pnt(x)", N},
    {u"pntx", u"pnt(x)", N},
    {u"Tanx", u"tan(x)", N},
    {u"tanx", u"tan(x)", N},
    {u"Cotanx", u"cot(x)", N},
    {u"cotanx", u"cot(x)", N},
    {u"cotan(x)", u"cot(x)", N},
    {u"Cotan(x)", u"cot(x)", N},
    {u"Absx", u"abs(x)", N},
    {u"absx", u"abs(x)", N},
    {u"Arcsinx", u"arcsin(x)", N},
    {u"arcsinx", u"arcsin(x)", N},
    {u"Arccosx", u"arccos(x)", N},
    {u"arccosx", u"arccos(x)", N},
    {u"Arcsecx", u"arcsec(x)", N},
    {u"arcsecx", u"arcsec(x)", N},
    {u"Arccosecx", u"arccosec(x)", N},
    {u"arccosecx", u"arccosec(x)", N},
    {u"Arccotanx", u"arccot(x)", N},
    {u"arccotanx", u"arccot(x)", N},
    {u"arccotan(x)", u"arccot(x)", N},
    {u"Arccotan(x)", u"arccot(x)", N},
    {u"Secx", u"sec(x)", N},
    {u"secx", u"sec(x)", N},
    {u"Cosecx", u"cosec(x)", N},
    {u"cosecx", u"cosec(x)", N},
    {u"HSinx", u"hsin(x)", N},
    {u"hsinx", u"hsin(x)", N},
    {u"HCosx", u"hcos(x)", N},
    {u"hcosx", u"hcos(x)", N},
    {u"HTanx", u"htan(x)", N},
    {u"htanx", u"htan(x)", N},
    {u"HSecx", u"hsec(x)", N},
    {u"hsecx", u"hsec(x)", N},
    {u"HCosecx", u"hcosec(x)", N},
    {u"hcosecx", u"hcosec(x)", N},
    {u"HCotanx", u"hcot(x)", N},
    {u"HCotan(x)", u"hcot(x)", N},
    {u"hcotanx", u"hcot(x)", N},
    {u"hcotan(x)", u"hcot(x)", N},
    {u"HArcsinx", u"harcsin(x)", N},
    {u"harcsinx", u"harcsin(x)", N},
    {u"HArccosx", u"harccos(x)", N},
    {u"harccosx", u"harccos(x)", N},
    {u"HArctanx", u"harctan(x)", N},
    {u"harctanx", u"harctan(x)", N},
    {u"HArcsecx", u"harcsec(x)", N},
    {u"harcsecx", u"harcsec(x)", N},
    {u"HArccosecx", u"harccosec(x)", N},
    {u"harccosecx", u"harccosec(x)", N},
    {u"HArccotanx", u"harccot(x)", N},
    {u"harccotanx", u"harccot(x)", N},
    {u"harccotan(x)", u"harccot(x)", N},
    {u"HArccotan(x)", u"harccot(x)", N},
    // The constants.
    {u"Pi(1)", u"pi", N},
    {u"pi(1)", u"pi", N},
    {u"e(1)", u"e", N},
    {u"E(1)", u"e", N},
    // Integer powers of x: a leading minus applies to the whole power, then
    // every power is bracketed.
    {u"-x^2", u"-(x^2)", P},
    {u"-x^3", u"-(x^3)", P},
    {u"-x^3", u"-(x^3)", P},
    {u"-x^4", u"-(x^4)", P},
    {u"-x^5", u"-(x^5)", P},
    {u"x^2", u"(x^2)", P},
    {u"x^3", u"(x^3)", P},
    {u"x^4", u"(x^4)", P},
    {u"x^5", u"(x^5)", P},
    // Fractional powers of x: the control's named power functions.
    {u"x^(-1/3)", u"cbm(x)", P},
    {u"x^(2/3)", u"nil(x)", P},
    {u"x^(3/5)", u"tsp(x)", P},
    {u"x^(5/7)", u"pss(x)", P},
    {u"x^(4/5)", u"csp(x)", P},
    {u"x^(6/7)", u"sss(x)", P},
    {u"x^(2/5)", u"dsp(x)", P},
    {u"x^(6/5)", u"ssp(x)", P},
    {u"x^(8/7)", u"oss(x)", P},
    {u"x^(5/3)", u"pst(x)", P},
    {u"x^(7/5)", u"sep(x)", P},
    {u"x^(-1/2)", u"jmd(x)", P},
    {u"x^(-3/4)", u"tmc(x)", P},
    {u"x^(-5/6)", u"pms(x)", P},
    {u"x^(-7/8)", u"smo(x)", P},
    {u"x^(-2/3)", u"dmt(x)", P},
    {u"x^(-4/5)", u"cmp(x)", P},
    {u"x^(-6/7)", u"sms(x)", P},
    {u"x^(-4/7)", u"cms(x)", P},
    {u"x^(-2/5)", u"dmp(x)", P},
    {u"x^(-3/5)", u"tmp(x)", P},
    {u"x^(-3/7)", u"tms(x)", P},
    {u"x^(-5/7)", u"pns(x)", P},
    {u"x^(-5/9)", u"pmd(x)", P},
    {u"x^(-7/9)", u"smd(x)", P},
    {u"x^(-5/3)", u"pmt(x)", P},
    {u"x^(-7/5)", u"smp(x)", P},
    {u"x^(-7/9)", u"dms(x)", P},
    {u"x^(-5/4)", u"pmc(x)", P},
    {u"x^(-9/8)", u"dmo(x)", P},
    {u"x^(-3/2)", u"tmd(x)", P},
    {u"x^(-4/3)", u"cmt(x)", P},
    {u"x^(-8/7)", u"oms(x)", P},
    {u"x^(-6/5)", u"snp(x)", P},
    // The variable in brackets.
    {u"x", u"(x)", N},
    {u"X", u"(x)", N},
}};

// The rows the bare-variable rewriting adds after the powers: the names that
// no row above rewrites, whose bare argument would otherwise run into them.
constexpr std::array<NormalizeRow, 6> kBareArgumentRows = {{
    {u"Intx", u"Int(x)", N},
    {u"intx", u"int(x)", N},
    {u"Sgnx", u"Sgn(x)", N},
    {u"sgnx", u"sgn(x)", N},
    {u"Rndx", u"Rnd(x)", N},
    {u"rndx", u"rnd(x)", N},
}};

constexpr std::size_t kBracketRows = 2;  // the last two rows of kRows

bool endsExponent(QStringView text, qsizetype at) {
  if (at >= text.size()) return true;
  const QChar c = text[at];
  return !c.isDigit() && c != QLatin1Char('.');
}

// ReplaceAll for a power row: an occurrence followed by a digit or "." is
// part of a longer exponent and stays.
QString replacePower(const QString& text, const QString& find, const QString& with) {
  return rt::ReplaceAllExcept(
      text, find, with, [&text](qsizetype, qsizetype after) { return !endsExponent(text, after); });
}

// The row's text without a copy.
QString rowText(const char16_t* t) {
  const QStringView v(t);
  return QString::fromRawData(reinterpret_cast<const QChar*>(v.data()), v.size());
}

QString applyRows(QString text, std::span<const NormalizeRow> rows) {
  for (const NormalizeRow& row : rows) {
    const QString find = rowText(row.find);
    if (!text.contains(find)) continue;
    const QString with = rowText(row.replace);
    text = row.power ? replacePower(text, find, with) : rt::ReplaceAll(text, find, with);
  }
  return text;
}

QString normalizePiece(const QString& piece, NormalizeVariant variant) {
  std::span<const NormalizeRow> rows(kRows);
  if (variant != NormalizeVariant::Integral) return applyRows(piece, rows);
  const QString t = applyRows(piece, rows.first(rows.size() - kBracketRows));
  return applyRows(t, std::span<const NormalizeRow>(kBareArgumentRows));
}

}  // namespace

std::span<const NormalizeRow> NormalizeRows() { return kRows; }

QString NormalizeFormula(const QString& formula, NormalizeVariant variant) {
  // "Fix" is a name, not a variable: the text between its occurrences goes
  // through the rows piece by piece, and the name is written back as "FIX".
  static const QString kFix = QStringLiteral("fix");
  static const QString kFixOut = QStringLiteral("FIX");
  QString out;
  qsizetype from = 0;
  bool afterFix = false;
  for (;;) {
    const qsizetype at = formula.indexOf(kFix, from, Qt::CaseInsensitive);
    QString piece = normalizePiece(formula.mid(from, at < 0 ? -1 : at - from), variant);
    // A bare variable straight after the name is its argument.
    if (afterFix && variant == NormalizeVariant::Integral && piece.startsWith(QLatin1Char('x')))
      piece = QStringLiteral("(x)") + piece.mid(1);
    out += piece;
    if (at < 0) break;
    out += kFixOut;
    from = at + kFix.size();
    afterFix = true;
  }
  return out;
}

}  // namespace formula
