// A window's common dialog (the notepad's, Graph Mode's): open, save, font and
// colour dialogs that share their properties between uses (each command sets
// only what it names). A hidden control of the window, so that its state can
// be read.
//
// Tests answer the dialogs through setPresenter: the presenter fills the
// properties the user would choose and returns false for a cancel.
#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

#include <functional>

class CommonDialog : public QWidget {
  Q_OBJECT

 public:
  enum class Kind { Open, Save, Font, Color };

  explicit CommonDialog(QWidget* parent);

  // File dialogs. Filter: "description|patterns|description|patterns...";
  // FilterIndex counts from 1. A name saved without an extension gets
  // DefaultExt ("bmp": "graph" is saved as "graph.bmp").
  QString FileName;
  QString Filter;
  int FilterIndex = 1;
  QString DefaultExt;
  // The title of every dialog shown, the font and colour dialogs included.
  QString DialogTitle;
  // Font dialog (with strikeout, underline and colour) and colour dialog.
  QFont Font;
  QColor Color = Qt::black;

  // Show the dialog modally; false when the user cancelled.
  bool ShowOpen() { return show(Kind::Open); }
  bool ShowSave() { return show(Kind::Save); }
  bool ShowFont() { return show(Kind::Font); }
  bool ShowColor() { return show(Kind::Color); }

  // The name a save dialog gives back for a typed name: with defaultExt added
  // when the name has no extension and defaultExt is a plain extension.
  static QString withDefaultExt(const QString& fileName, const QString& defaultExt);

  using Presenter = std::function<bool(CommonDialog& dialog, Kind kind)>;
  // Installs who answers the dialogs (nullptr: the real dialogs); returns the previous one.
  static Presenter setPresenter(Presenter p);

 private:
  bool show(Kind kind);
  bool showReal(Kind kind);
};
