/*
 * Binds each of Graph Mode's six recent lists to its menu array on frmZoom, its settings key
 * prefix and its separator. It then forwards the public Load, Show and Add calls to the shared
 * modRecent helpers. Every call asks itemsOf for the list's items on the holder again.
 */
#include "graph/graphrecent.h"

#include "graph/frmzoom.h"
#include "shell/modrecent.h"

namespace modRecent {

namespace {

const QString kGraphSection = QStringLiteral("Recent Functions");

struct GraphList {
  const char* arrayName;
  const char* prefix;
  const char* separator;
};

constexpr GraphList kFunctions{"mnuRecent", "Recent", "mnuSeparator2"};
// Only the functions list has a separator; the companion lists pass an empty one.
constexpr GraphList kX{"mnuRecentX", "RecentX", ""};
constexpr GraphList kY2{"mnuRecentY2", "RecentY2", ""};
constexpr GraphList kY3{"mnuRecentY3", "RecentY3", ""};
constexpr GraphList kIm{"mnuRecentIm", "RecentIm", ""};
constexpr GraphList kOK{"mnuOK", "OK", ""};

RecentItems graphItems(const GraphList& g) {
  return itemsOf(Forms::get<frmZoom>(), QLatin1String(g.arrayName), QLatin1String(g.separator));
}

void loadGraph(const GraphList& g) { load(graphItems(g), kGraphSection, QLatin1String(g.prefix)); }
void showGraph(const GraphList& g) { show(graphItems(g)); }
// All six lists write to the one section "Recent Functions", and only their prefixes tell them
// apart there.
void addGraph(const GraphList& g, const QString& text) {
  push(graphItems(g), kGraphSection, QLatin1String(g.prefix), text);
}

}  // namespace

void LoadRecentFunctions() { loadGraph(kFunctions); }
void LoadRecentX() { loadGraph(kX); }
void LoadRecentY2() { loadGraph(kY2); }
void LoadRecentY3() { loadGraph(kY3); }
void LoadRecentIm() { loadGraph(kIm); }
void LoadRecentOK() { loadGraph(kOK); }
void ShowRecentFunctions() { showGraph(kFunctions); }
void ShowRecentX() { showGraph(kX); }
void ShowRecentY2() { showGraph(kY2); }
void ShowRecentY3() { showGraph(kY3); }
void ShowRecentIm() { showGraph(kIm); }
void ShowRecentOK() { showGraph(kOK); }
void AddRecentFunction(const QString& text) { addGraph(kFunctions, text); }
void AddRecentX(const QString& text) { addGraph(kX, text); }
void AddRecentY2(const QString& text) { addGraph(kY2, text); }
void AddRecentY3(const QString& text) { addGraph(kY3, text); }
void AddRecentIm(const QString& text) { addGraph(kIm, text); }
void AddRecentOK(const QString& text) { addGraph(kOK, text); }

}  // namespace modRecent
