// The maths notepad: one rich-text or plain-text document at a time, with
// its files, recent files, window settings, formatting toolbar and menus.
#pragma once

#include "notepad/mathpadsettings.h"
#include "shell/forms.h"
#include "shell/modrecent.h"

#include <QString>

#include <memory>
#include <optional>

class CommonDialog;
class QAction;
class QActionGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QTextDocument;
class QTextEdit;
class QToolBar;

class MathPad : public Form {
  Q_OBJECT

 public:
  // The settings record lives for the whole run of the program.
  struct Vars {
    MathPadSettings settings;
  };

  MathPad();
  ~MathPad() override;

  void Form_Load() override;
  void Form_Unload(bool& Cancel) override;

  // ---- Controls ----
  QTextEdit* rt1 = nullptr;  // the document box; its "Tag" property holds the modified flag
  QMenuBar* menuBar = nullptr;
  QToolBar* Toolbar1 = nullptr;
  QAction* toolButton[19] = {};  // the toolbar's buttons by position 1..18 (separators included)
  QActionGroup* alignGroup = nullptr;
  QComboBox* Combo1 = nullptr;   // font name
  QComboBox* cmbSize = nullptr;  // font size
  QLineEdit* Text1 = nullptr;    // red, green, blue of the last colour examined
  QLineEdit* Text2 = nullptr;
  QLineEdit* Text3 = nullptr;
  QLabel* imubaci = nullptr;   // the picture on its way into the document
  QLabel* lblchar = nullptr;   // the caret's line number
  QLabel* lblchar2 = nullptr;  // the document's length
  QWidget* imgToolBar = nullptr;
  CommonDialog* CommonDialog1 = nullptr;
  QPushButton *cmdNew = nullptr, *cmdOpen = nullptr, *cmdsave = nullptr, *cmdprint = nullptr,
              *cmdInsert = nullptr, *cmdFont = nullptr;

  QMenu* mnuEdit = nullptr;
  QMenu* mnucase = nullptr;
  QAction *mnunew = nullptr, *mnuopen = nullptr, *mnuSave = nullptr, *mnuSaveas = nullptr,
          *mnuprint = nullptr, *mnuprintset = nullptr, *mnuexit = nullptr, *mnuSeparator2 = nullptr;
  QAction* mnuRecent[6] = {};  // items 1..5 of recentFiles_
  QAction *mnuEditUndo = nullptr, *mnuEditCut = nullptr, *mnuEditCopy = nullptr,
          *mnuEditPaste = nullptr, *mnuEditClear = nullptr, *mnuselall = nullptr,
          *mnuline = nullptr;
  QAction *mnuins = nullptr, *mnusymbol = nullptr, *mnufind = nullptr, *mnunext = nullptr;
  QAction *mnuselfont = nullptr, *mnucolor = nullptr, *mnuupper = nullptr, *mnulower = nullptr,
          *mnusuper = nullptr, *mnusub = nullptr;
  QAction* mnucontents = nullptr;

  // ---- Document state ----
  // "change" when the document holds edits that were not saved, else "notchange".
  QString Tag() const;
  // The current file's full path; empty for an untitled document.
  QString currentFile() const { return currentFile_; }

  // ---- Hand-off from other windows ----
  // Replace the whole document with text (the value table) or with a plain-text
  // file (the function history, the analysis log). A modified document is
  // offered for saving first; the new document is untitled, so a later Save
  // asks for a name. False when the user cancelled, the save failed or the
  // file could not be read: the document is then left as it was.
  bool ReceiveText(const QString& text);
  bool ReceiveFile(const QString& path);

  // ---- File commands ----
  void cmdNew_Click();
  void cmdOpen_Click();
  // Save and Save As: true when the document was written (and shown again).
  bool mnuSave_Click();
  bool cmdsave_Click();
  void mnuRecent_Click(int Index);
  void mnuexit_Click();
  void mnucontents_Click();
  void GetEditStatus();
  // Writes the settings file, then closes the window.
  void CloseMathPad();
  void SaveMathPadSettings();
  void LoadMathPadSettings();

  // ---- Formatting, toolbar and edit commands ----
  void Toolbar1_ButtonClick(const QString& key);
  void Fonte();
  void AdjustButtons();
  void AdjustButtons2();
  void dajfont();
  QTextEdit* m_ActiveText() const { return rt1; }
  bool CanPaste() const;
  bool CanCopy() const;
  bool CanUndo() const;
  void Undo();
  void Cut();
  void Copy();
  void Paste();
  void Clear();
  void UpdateTB();

  void cmdFont_Click();
  void cmdInsert_Click();
  void mnucolor_Click();
  void mnusuper_Click();
  void mnusub_Click();
  void mnuupper_Click();
  void mnulower_Click();
  void mnuselall_Click();
  void mnuline_Click();
  void Combo1_Click();
  void cmbSize_Click();
  void rt1_SelChange();
  void rt1_Change();

  // The toolbar button at a position (1..18).
  QAction* button(int position) const { return toolButton[position]; }

 private:
  // The recent-file list at the end of the File menu.
  modRecent::RecentItems recentFiles_;

  void buildMenus();
  void buildToolbar();
  void setTag(const QString& tag);
  void setCurrentFile(const QString& path);
  // Asks before a modified document is discarded; true to go on. Yes runs save.
  bool askToSave(const QString& prompt, int style, const QString& title, bool (MathPad::*save)());
  bool askBeforeClosing();
  bool SaveCurrent();
  // Reads a file by the type of its path; nullptr (and a message for a
  // malformed rich-text file unless quiet) when it cannot be read.
  std::unique_ptr<QTextDocument> readFile(const QString& path, bool quiet);
  // Writes the document by the type of its path; a failure is told.
  bool writeFile(const QString& path);
  // Puts a document read from path on screen as the current file.
  void showFile(std::unique_ptr<QTextDocument> doc, const QString& path);
  void replaceDocument(std::unique_ptr<QTextDocument> doc);
  // An empty document in the box's font, or one holding a plain text.
  std::unique_ptr<QTextDocument> newDocument(const QString& text = QString());
  void showText(const QString& text);
  bool openPath(const QString& path, bool quiet);
  bool saveAndShow(const QString& path);
  void keepOnScreen();
  void ResetFormat();
  void ResetToolbarButtons();
  bool PickTextColor();
  void ShowColorTip();
  void showColorParts(const QColor& c);
  void updateFontTip();
  // Puts a size into the size box when it is one of its entries; with apply,
  // the size is applied as if the user had picked it. False when not an entry.
  bool setSizeBox(double size, bool apply);
  void setFontBox(const QString& name);
  void setCharOffsetTicks(std::optional<int> offset);
  void applyOffset(int twips, double size);
  void toggleOffset(bool raise);
  void toggleStyle(int position);
  void setAlignment(int selAlignment, int position);
  bool eventFilter(QObject* watched, QEvent* event) override;

  QString currentFile_;
  bool closing_ = false;
  bool keepBoxes_ = false;  // raised/lowered text keeps the size box as it was
  int imageCount_ = 0;
};

namespace notepad {
// The file type by the last three characters of a path: true for rich text.
bool isRichTextPath(const QString& path);
// The open/save dialogs' filter index for a current path (1 txt, 2 rtf, 3 other).
int filterIndexFor(const QString& path);
}  // namespace notepad
