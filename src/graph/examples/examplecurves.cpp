/*
 * Holds the fixed table of example curves, grouped under five submenus. It finds an example by its
 * item name or its procedure name, and writes the example's formulas and fraction texts into the
 * function entry fields through a write callback that the caller supplies. The fraction code of
 * each row decides how FractionsOf builds the four fraction texts. WriteFields writes Y and X
 * first, then those texts, unless the code leaves them untouched. ClearFractions empties the same
 * four fields on its own.
 */
#include "graph/examples/examplecurves.h"

#include <array>

namespace examples {

namespace {

// The five submenus, in the order that the enum below numbers them; each entry pairs an identifier
// with its title text.
constexpr Submenu kSubmenus[] = {
    {"mnucommon", "FAQ - Common Functions"}, {"gjhg", "FAQ - Predefined Functions"},
    {"mnupower", "FAQ - Use of Power  ^"},   {"mnucomplex", "Complex Functions 1"},
    {"mnughdfkj", "Complex Functions 2"},
};
// These run from 0 to 4 in the order of kSubmenus, and every row of kTable begins with one of them
// to name the submenu it belongs to.
enum : int { Common, Predefined, Power, Complex1, Complex2 };

// Shorthands that keep the rows of kTable short: three zoom presets that carry no number of their
// own.
constexpr Zoom In{Preset::In};
constexpr Zoom Out{Preset::Out};
constexpr Zoom Def{Preset::Default};
// A zoom with its own number, as in own(59) in the table; the number is stored as given.
constexpr Zoom own(int n) { return {Preset::Own, n}; }

// Fraction codes that carry no texts; FractionsOf turns each of them into its four texts, or into
// none for Untouched.
constexpr Fractions Std{Code::Standard};
constexpr Fractions Cleared{Code::Cleared};
constexpr Fractions Untouched{Code::Untouched};
constexpr Fractions SameY{Code::SameAsY};
constexpr Fractions LessLast{Code::YLessLast};
// Fractions given as three literal texts. The pointers point to string literals, so the table
// stays constant and the texts outlive every lookup. An empty text is kept as an empty field:
// T("", "", "") empties the three boxes yet still writes the OK label.
constexpr Fractions T(const char* y2, const char* y3, const char* im) {
  return {Code::Texts, y2, y3, im};
}

// clang-format off
constexpr Example kTable[] = {
    // FAQ - Common Functions
    {Common, "mnucomm6", "(K^2)-1/(1-K)+1/K", "comm6", Def, "(K^2)-1/(1-K)+1/K", "K", T("(K^2", "(K^2", "(K^2")},
    {Common, "mnudva", "(K-2)*(K-4)/K^2", "dva", Def, "(K-2)*(K-4)/K^2", "K", SameY},
    {Common, "mnukplus", "K + 2/K", "kplus", Def, "K + 2/K", "K", Std},
    {Common, "mnudvak", "2*K-3/K", "dvak", Def, "2*K-3/K", "K", Std},
    {Common, "mnuslovo1", "K^(1/(1-K))", "slovo1", In, "K^(1/(1-K))", "K", T("K^(1/(1-K", "K^(1/(1-K", "K^(1")},
    {Common, "mnusin1", "K/2+SinK", "sin1", Def, "K/2+SinK", "K", Std},
    {Common, "mnucomm8", "K^(1/K)", "comm8", own(59), "K^(1/K)", "K", T("K^(1/K", "K^(1/K", "K^(1")},
    {Common, "mnucomm2", "LnK-K/(1-K^2)", "comm2", In, "LnK-K/(1-K^2)", "K", LessLast},
    {Common, "mnuln1", "LnK/SqrK", "ln1", In, "LnK/SqrK", "K", Std},
    {Common, "mnuln4", "K/(LnK)", "ln4", Def, "K/(LnK)", "K", Std},
    {Common, "mnuaps1", "2*AbsK-K^2", "apsol1", In, "2*AbsK-K^2", "K", SameY},
    {Common, "mnucomm13", "SinK+(Sin(2*K))/K", "comm13", Def, "SinK+(Sin(2*K))/K", "K", Std},
    {Common, "mnisin2k", "SinK*Sin(2*K)", "sin2k", In, "SinK*Sin(2*K)", "K", Std},
    {Common, "mnusin4k", "2*Sin(2*K)-Sin(4*K)", "sin4k", Def, "2*Sin(2*K)-Sin(4*K)", "K", Std},
    {Common, "mnusinpola", "2*Cos(K/2)*3*Cos(K/3)", "sinpola", Out, "2*Cos(K/2)*3*Cos(K/3)", "K", Std},
    {Common, "mnucomm15", "(SinK)^3-(CosK)^3", "comm15", In, "(SinK)^3-(CosK)^3", "K", T("(SinK)^3-(CosK)^3", "((SinK)^3-(CosK)^3", "(SinK)^3-(CosK)^3")},
    {Common, "mnucos1", "CosK-(CosK)^2", "cos2", Def, "CosK-(CosK)^2", "K", SameY},
    {Common, "mnucos2", "1/(SinK+CosK)", "cos3", Def, "1/(SinK+CosK)", "K", Std},
    {Common, "mnucomm16", "SinK/(Sin(K+Pi(1)/4))", "comm16", Def, "SinK/(Sin(K+Pi(1)/4))", "K", Std},
    {Common, "mnuatn1", "Atn(LnK)", "atn1", In, "Atn(LnK)", "K", Std},
    {Common, "mnuatn3", "K+2*AtnK", "atn3", Def, "K+2*AtnK", "K", Std},
    {Common, "mnuasin1", "Arcsin(Ln(K^2+1))", "asin1", In, "Arcsin(Ln(K^2+1))", "K", SameY},
    {Common, "mnuhsin1", "Ln(HSinK)", "hsin1", Def, "Ln(HSinK)", "K", Std},
    {Common, "mnulnna2", "K*(LnK)^2", "lnna2", Def, "K*(LnK)^2", "K", SameY},
    {Common, "mnuharcos1", "HArccos(K+1/K)", "harcos1", Def, "HArccos(K+1/K)", "K", Std},

    // FAQ - Predefined Functions
    {Predefined, "mnucomm5", "Sqr(1-BinK)", "comm5", In, "Sqr(1-BinK)", "K", T("", "", "")},
    {Predefined, "mnusqr2", "8/(K*Sqr(BinK-4))", "sqr2", In, "8/(K*Sqr(BinK-4))", "K", Std},
    {Predefined, "mnucbr1", "K/Cbr(4-BinK)", "cbr1", In, "K/Cbr(4-BinK)", "K", Std},
    {Predefined, "mnucbr2", "Cbr(Bin(K+4))-Cbr(Qvd(K-4))", "cbr2", Def, "Cbr(Bin(K+4))-Cbr(Qvd(K-4))", "K", Std},
    {Predefined, "mnucomm1", "CubK-BinK+NilK+ExpK", "comm1", In, "CubK-BinK+NilK+ExpK", "K", Cleared},
    {Predefined, "mnucomm4", "BinK-NilK+CbrK", "comm4", In, "BinK-NilK+CbrK", "K", Cleared},
    {Predefined, "mnuna2na3", "K*Bin(K-1)*Cub(K-2)", "na2na3", In, "K*Bin(K-1)*Cub(K-2)", "K", Std},
    {Predefined, "mnucomm14", "Nil(K)-Cbr(K)", "comm14", In, "Nil(K)-Cbr(K)", "K", Std},
    {Predefined, "mnunil1", "Arcsin(1-NilK)", "nil1", In, "Arcsin(1-NilK)", "K", Std},
    {Predefined, "mnusqr1", "SqrK-Sqr(4-K)", "sqr1", In, "SqrK-Sqr(4-K)", "K", Std},
    {Predefined, "mnuqvd1", "(QvdK+3)/K", "qvd1", Def, "(QvdK+3)/K", "K", Std},
    {Predefined, "mnuexpo2", "(3+BinK/3)*Exp(K/3)", "expo2", Def, "(3+BinK/3)*Exp(K/3)", "K", Std},
    {Predefined, "mnuE", "e (1) * k - k ^ 3", "E", In, "e(1)*K-K^3", "K", SameY},
    {Predefined, "mnupdred1", "e(1)^(SinK)", "pred1", Def, "e(1)^(SinK)", "K", LessLast},
    {Predefined, "mnue2", "e(1)^K/K", "e2", Def, "e(1)^K/K", "K", T("e(1)^K/K", "e(1)^K/K", "e(1)^K")},
    {Predefined, "mnuexp1", "Exp(K) - Nil(K)", "exp1", In, "Exp(K) - Nil(K)", "K", Cleared},
    {Predefined, "mnucomm3", "Exp(K-3)-1/(1-BinK)", "comm3", In, "Exp(K-3)-1/(1-BinK)", "K", Cleared},
    {Predefined, "mnuexp01", "Exp(8*K-K^2-14)", "expo1", Def, "Exp(8*K-K^2-14)", "K", LessLast},
    {Predefined, "mnuatn2", "Exp(AtnK)", "atn2", In, "Exp(AtnK)", "K", Std},
    {Predefined, "mnuexpo3", "(2+BinK)*Exp(-BinK)", "expo3", In, "(2+BinK)*Exp(-BinK)", "K", Std},
    {Predefined, "mnue1", "K*e(1)^(-K)", "e1", In, "K*e(1)^(-K)", "K", LessLast},
    {Predefined, "mnuln2", "(2+K^2)*e(1)^(-K^2)", "ln2", In, "(2+K^2)*e(1)^(-K^2)", "K", LessLast},
    {Predefined, "mnuln3", "Ln(e(1)+1/K)", "ln3", own(70), "Ln(e(1)+1/K)", "K", Std},
    {Predefined, "mnuln5", "Ln(BinK-1)+1/(BinK-1)", "ln5", In, "Ln(BinK-1)+1/(BinK-1)", "K", Std},
    {Predefined, "mnuln6", "Ln(1-Exp(-K))", "ln6", In, "Ln(1-Exp(-K))", "K", Std},
    {Predefined, "mnuln7", "(BinK/2)*Ln(K/3)", "ln7", Def, "(BinK/2)*Ln(K/3)", "K", Std},
    {Predefined, "mnuln8", "Ln((Sqr(BinK+1)-1)/K)", "ln8", In, "Ln((Sqr(BinK+1)-1)/K)", "K", Std},
    {Predefined, "mnuasink", "ArcsinK/(Sqr(1-BinK))", "asink", Def, "ArcsinK/(Sqr(1-BinK))", "K", Std},

    // FAQ - Use of Power  ^
    {Power, "mnufaq2", "(1/3)*K^2-(2/3)*K-1", "power1", Def, "(1/3)*K^2-(2/3)*K-1", "K", T("(1/3)*K^2-(2/3", "(1/3)*K^2-(2/3", "(1/3)*K^2-(2")},
    {Power, "mnucomm7", "K^2-K/(1-K)", "comm7", Def, "K^2-K/(1-K)", "K", T("K^2-(K/(1-K", "K^2-(K/(1-K", "K^2-(K")},
    {Power, "mnukpola", "K/2+2+K/(K-2)", "kpolovina", Def, "K/2+2+K/(K-2)", "K", Std},
    {Power, "mnukna", "(K^3 - 2)/(2*K)", "kna3", Def, "(K^3 - 2)/(2*K)", "K", T("(K^3-2", "(K^3-2", "(K^3-2")},
    {Power, "mnuinsted", "-1/(K+2)+K^(-1/3)", "insted", In, "-1/(K+2)+K^(-1/3)", "K", T("-1/(K+2)+K^(-1/3", "-1/(K+2)+K^(-1/3", "-1/(K+2)+K^(-1")},
    {Power, "mnured", "K^(-2/3)+K/(1-K)", "red", In, "K^(-2/3)+K/(1-K)", "K", T("K^(-2/3", "K^(-2/3", "K^(-2")},
    {Power, "mnupower2", "K^2-K^3+K-1", "power2", In, "K^2-K^3+K-1", "K", T("K^2-K^3", "K^2-K^3", "K^2-K^3")},
    {Power, "mnuexp2", "K^(2/5)+K^(2/3)+1/(2+K)", "exp2", Def, "K^(2/5)+K^(2/3)+1/(2+K)", "K", T("K^(2/5)+K^(2/3", "K^(2/5)+K^(2/3", "K^(2/5)+K^(2")},
    {Power, "mnuins2", "1/(K-1)+K^(2/3)", "insted2", Def, "1/(K-1)+K^(2/3)", "K", T("1/(K-1)+K^(2/3", "1/(K-1)+K^(2/3", "1/(K-1)+K^(2")},
    {Power, "mniins3", "K^2-1/(1-K^2)", "insted3", In, "K^2-1/(1-K^2)", "K", LessLast},
    {Power, "mnuins10", "(K^2)-K/(2-K)", "insted10", Def, "(K^2)-K/(2-K)", "K", T("(K^2)-K/(2-K)", "(K^2", "(K^2")},
    {Power, "mnuins4", "K+1/(1+K^2)", "insted4", In, "K+1/(1+K^2)", "K", LessLast},
    {Power, "mnuins5", "K^2/(1-K^2)", "insted5", In, "K^2/(1-K^2)", "K", LessLast},
    {Power, "mnuins6", "K^2/(1-K)", "insted6", In, "K^2/(1-K)", "K", T("K^2", "K^2", "K^2")},
    {Power, "mnuins7", "K^3+K^(-3/5)", "insted7", In, "K^3+K^(-3/5)", "K", T("K^3+K^(-3/5", "K^3+K^(-3/5", "K^3+K^(-3")},
    {Power, "mnuins8", "K^3+K^(-3/5)+1/(K-2)", "insted8", In, "K^3+K^(-3/5)+1/(K-2)", "K", T("K^3+K^(-3/5", "K^3+K^(-3/5", "K^3+K^(-3")},
    {Power, "mnuins9", "1/(K^2-(2/K))+K^(2/3)", "insted9", In, "1/(K^2-(2/K))+K^(2/3)", "K", T("1/(K^2-(2/K))+K^(2/3)", "1/(K^2-(2/K))+K^(2/3", "1/(K^2-(2/K))+K^(2")},
    {Power, "mnuins11", "K^2-2/(K-1)", "insted11", Def, "K^2-2/(K-1)", "K", T("K^2-2/(K-1)", "K^2-2/(K-1", "K^2-2")},
    {Power, "nucomm12", "K^(1-K)", "comm12", own(55), "K^(1-K)", "K", LessLast},

    // Complex Functions 1
    {Complex1, "mnuastro", "Astroid", "asteorida", In, "3*(SinK)^3", "3*(CosK)^3", T("3*(CosK)^3", "3*(CosK)^3", "3*(CosK)^3")},
    {Complex1, "mnuBel", "Bel", "Bel", In, "10*cos(K)-5", "HArctanK", Std},
    {Complex1, "mnuber", "Bernulli", "Bernulli", Out, "ZarnK", "10*CosK", Std},
    {Complex1, "mnucikloide", "Cycloid", "Cikloide", Out, "2*(1-CosK)", "2*(K-SinK)", Cleared},
    {Complex1, "mnukrug", "Circle", "Krug", Def, "3*cosK+3", "3*sinK+3", Std},
    {Complex1, "mnuciso", "Cissoid", "cisoide", Def, "4*CubK/(1+BinK)", "4*BinK/(1+BinK)", Std},
    {Complex1, "mnuloop", "Conchoid", "kriva1", Def, "2/3*K*(3-K^2)", "K^2", T("2/3*K*(3-K^2", "2/3*K*(3-K^2", "2/3*K*(3-K^2)")},
    {Complex1, "mnudecart", "Descartes", "Decart", Def, "3*3*K/(1+CubK)", "3*3*BinK/(1+CubK)", Cleared},
    {Complex1, "mnudrop", "Drop", "drop", Def, "K*K", "3*sinK", Std},
    {Complex1, "mnuosam", "Eight", "Osam", Def, "10*cosK", "zarnK", Untouched},
    {Complex1, "mnuelip", "Ellipse", "Elipse", Def, "2.5*cosK", "5*sinK", Std},
    {Complex1, "mnuEpicycloid", "Epicycloid", "Epicycloid", Def, "8*SinK-2*Sin(4*K)", "8*CosK-2*Cos(4*K)", Std},
    {Complex1, "mnuevolvente", "Evolvent", "Evolvente", Def, "3*(SinK-K*CosK)", "3*(CosK+K*SinK)", Std},
    {Complex1, "mnuriba", "Fish", "Riba", Def, "zarnK", "10^cos(K)-5", T("1/(1+K^2", "1/(1+K^2", "1/(1+K^2")},
    {Complex1, "mnuFiveStar", "FiveStar", "FiveStar", Def, "4*CosK+2*(Cos(1/K))", "4*SinK-2*Sin(1/K)", Std},
    {Complex1, "mnigift", "Gift1", "Gift", Out, "2*sinK*K", "5*sinK", Std},
    {Complex1, "mnugift2", "Gift2", "Gift2", Out, "CbrK*zarnK", "10*cosK", Std},
    {Complex1, "mnuglass", "Glass", "Glass2", Def, "2*Sin(2*K)-Sin(4*K)", "10*cosK", Std},
    {Complex1, "mnufglas", "HourGlass", "Glass", Out, "cotanK*K", "cosK*K", Std},
    {Complex1, "mnuheart", "Heart", "srce", Out, "6*sinK*K+8", "6*cosK*K", Std},
    {Complex1, "mnuHypocikloid", "Hypocikloid", "Hypocikloid", Def, "4*CosK+2*Cos(2*K)", "4*SinK-2*Sin(2*K)", Std},
    {Complex1, "mnulist", "Leaf", "Lisce", Def, "10*cosK", "5*sinK^3", T("5*(Sink)^3", "5*(Sink)^3", "5*(Sink)^3")},

    // Complex Functions 2
    {Complex2, "mnulips", "Lips", "Lips", Def, "5*(Sink)^3", "10*cosK", SameY},
    {Complex2, "mnukriva2", "Loop", "kriva2", Def, "2*K^4-(4*K^2)+1/2", "3*K-2*K^3", T("2*K^4-(4*K^2", "2*K^4-(4*K^2", "2*K^4-(4*K^2")},
    {Complex2, "mnumec", "Mec", "Mec", Out, "zarnK*zarnK-10", "10*cosK", Std},
    {Complex2, "mnuOrtogonal", "Ortogonal oscillations", "Ortogonal", In, "4*Sin(3*K)", "4*Sin(2*K)", Std},
    {Complex2, "mjhupen", "Pen", "Pen", Out, "tanK*K", "cosK*K", Std},
    {Complex2, "mnusemicub", "Semicub", "semiCub", Def, "K^3", "K^2", SameY},
    {Complex2, "mnuspirala", "Spiral1", "Spirala", Out, "sinK*K", "10*cosK", Std},
    {Complex2, "mnuspir2", "Spiral2", "Spiral2", Out, "cosK*K", "5*sinK", Std},
    {Complex2, "mnispir3", "Spiral3", "spiral3", Out, "cosK*K", "sinK*K", Std},
    {Complex2, "mnuspir4", "Spiral4", "spiral4", Out, "3*zarnK", "sink*K", Std},
    {Complex2, "mnucross", "Star", "Cross", Out, "cotanK", "tanK*K", Std},
    {Complex2, "mnustairs", "Stairs", "Stairs", In, "IntK", "K", Std},
    {Complex2, "mnustrof1", "Strophoid (uper branch)", "Strofoide1", Def, "Sqr(BinK*(3+K)/(3-K))", "K", Std},
    {Complex2, "mnustofo2", "Strophoid (lower branch)", "Strofoide2", Def, "-Sqr(BinK*(3+K)/(3-K))", "K", Std},
    {Complex2, "mnuThreeleavedrose", "Three-leaved rose", "Threeleavedrose", Def, "4*Cos(K)-4*cos(2*K)", "4*(-SinK)+4*(-Sin(2*K))", Std},
    {Complex2, "mnuumb", "Umbrella", "kiso", Out, "10^(cosK)", "sinK*K", LessLast},
    {Complex2, "mnuversiere", "Versiere", "Versiere", In, "1/(1+K^2)", "K", LessLast},
};
// clang-format on

const QString kOK = QStringLiteral("OK");

}  // namespace

// A view over the whole constant array, valid for the life of the program.
std::span<const Submenu> Submenus() { return kSubmenus; }

// A view over every example row in table order, valid for the life of the program, since kTable is
// a constant of static storage.
std::span<const Example> Table() { return kTable; }

// Searches linearly and returns the first row whose item equals the name exactly (letter case
// counts), or null when no row does.
const Example* ByItem(QStringView item) {
  // A handler's name is accepted as well: a name ending in "_Click" loses those six characters, so
  // "abc_Click" and "abc" find the same row. Only the local view is shortened.
  if (item.endsWith(u"_Click")) item.chop(6);
  for (const Example& e : kTable)
    if (item == QLatin1String(e.item)) return &e;
  return nullptr;
}

// The same linear search, by procedure name: the match is exact and no suffix is removed. It
// returns null when no row matches.
const Example* ByProcedure(QStringView procedure) {
  for (const Example& e : kTable)
    if (procedure == QLatin1String(e.procedure)) return &e;
  return nullptr;
}

// Builds the four fraction texts from the row's fraction code. nullopt means the fields are to be
// left as they are.
std::optional<FractionTexts> FractionsOf(const Example& e) {
  // Y is converted once here, for the codes that copy it.
  const QString y = QString::fromLatin1(e.y);
  switch (e.fractions.code) {
    case Code::Standard:
      // Standard leaves the first text empty, puts "1" in the next two and the OK label last.
      return FractionTexts{QString(), QStringLiteral("1"), QStringLiteral("1"), kOK};
    // Cleared makes every text empty, the label included, so writing them blanks the four fields.
    case Code::Cleared: return FractionTexts{};
    // Untouched yields no texts, so WriteFields stops after Y and X.
    case Code::Untouched: return std::nullopt;
    // SameAsY repeats Y three times; for example, a Y of "K^3" fills all three boxes with "K^3".
    case Code::SameAsY: return FractionTexts{y, y, y, kOK};
    case Code::YLessLast: {
      // Drops Y's last character: "K^(1-K)" gives "K^(1-K" in all three boxes, together with the
      // OK label.
      const QString less = y.left(y.size() - 1);
      return FractionTexts{less, less, less, kOK};
    }
    case Code::Texts:
      // The three literal texts stored by T, converted from Latin-1, with the OK label.
      return FractionTexts{QString::fromLatin1(e.fractions.txtY2),
                           QString::fromLatin1(e.fractions.txtY3),
                           QString::fromLatin1(e.fractions.txtImenilac), kOK};
  }
  // Reached only for a code value outside the listed cases; like Untouched, it leaves the fields
  // as they are.
  return std::nullopt;
}

// Writes an empty text to the three fraction boxes and to lblY3 through the caller's callback, in
// a fixed order, whatever the fields held before.
void ClearFractions(const Write& write) {
  for (FunctionEntry::Field f : {FunctionEntry::txtY2, FunctionEntry::txtY3,
                                 FunctionEntry::txtImenilac, FunctionEntry::lblY3})
    write(f, QString());
}

// Y and X are always written, from the row's Latin-1 texts. The four fraction fields follow only
// when FractionsOf returns texts, so an Untouched row keeps whatever those fields held before.
void WriteFields(const Example& e, const Write& write) {
  write(FunctionEntry::txtY, QString::fromLatin1(e.y));
  write(FunctionEntry::txtX, QString::fromLatin1(e.x));
  const std::optional<FractionTexts> t = FractionsOf(e);
  if (!t) return;
  // Written in a fixed order: txtY2, txtY3, txtImenilac, then the label lblY3.
  write(FunctionEntry::txtY2, t->txtY2);
  write(FunctionEntry::txtY3, t->txtY3);
  write(FunctionEntry::txtImenilac, t->txtImenilac);
  write(FunctionEntry::lblY3, t->lblY3);
}

}  // namespace examples
