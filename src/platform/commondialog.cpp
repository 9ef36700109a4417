#include "platform/commondialog.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QFormLayout>
#include <QLineEdit>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

CommonDialog::Presenter& presenter() {
  static CommonDialog::Presenter p;
  return p;
}

// "Text (*.txt)|*.txt|All Files (*.*)|*.*" -> the name filters of a file dialog.
QStringList nameFilters(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList out;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString desc = parts[i];
    const qsizetype paren = desc.indexOf(QLatin1Char('('));
    if (paren >= 0) desc = desc.left(paren).trimmed();
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    out << QStringLiteral("%1 (%2)").arg(desc, patterns);
  }
  return out;
}

// The colours a font dialog offers for its text colour.
const QColor kFontColors[] = {Qt::black,    Qt::darkRed,     Qt::darkGreen, Qt::darkYellow,
                              Qt::darkBlue, Qt::darkMagenta, Qt::darkCyan,  Qt::gray,
                              Qt::darkGray, Qt::red,         Qt::green,     Qt::yellow,
                              Qt::blue,     Qt::magenta,     Qt::cyan,      Qt::white};

}  // namespace

CommonDialog::CommonDialog(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("CommonDialog1"));
  hide();
  Font = QFont(QStringLiteral("Tahoma"));
  Font.setPointSizeF(10);
}

CommonDialog::Presenter CommonDialog::setPresenter(Presenter p) {
  std::swap(p, presenter());
  return p;
}

bool CommonDialog::show(Kind kind) {
  const bool chosen = presenter() ? presenter()(*this, kind) : showReal(kind);
  if (chosen && kind == Kind::Save) FileName = withDefaultExt(FileName, DefaultExt);
  return chosen;
}

QString CommonDialog::withDefaultExt(const QString& fileName, const QString& defaultExt) {
  // Only a plain extension is added ("*.bmp" is a pattern, not an extension),
  // and only to a name without a dot of its own ("graph." stays as typed).
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]+$"));
  if (fileName.isEmpty() || !plain.match(defaultExt).hasMatch()) return fileName;
  if (QFileInfo(fileName).fileName().contains(QLatin1Char('.'))) return fileName;
  return fileName + QLatin1Char('.') + defaultExt;
}

bool CommonDialog::showReal(Kind kind) {
  QWidget* owner = window();
  switch (kind) {
    case Kind::Open:
    case Kind::Save: {
      QFileDialog dlg(owner, DialogTitle);
      const QStringList filters = nameFilters(Filter);
      dlg.setNameFilters(filters);
      if (FilterIndex >= 1 && FilterIndex <= filters.size())
        dlg.selectNameFilter(filters[FilterIndex - 1]);
      if (!FileName.isEmpty()) dlg.selectFile(FileName);
      if (kind == Kind::Save) {
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setOption(QFileDialog::DontConfirmOverwrite);  // the notepad asks its own question
      } else {
        dlg.setFileMode(QFileDialog::ExistingFile);
      }
      if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return false;
      FileName = dlg.selectedFiles().first();
      FilterIndex = static_cast<int>(filters.indexOf(dlg.selectedNameFilter())) + 1;
      return true;
    }
    case Kind::Font: {
      QDialog dlg(owner);
      dlg.setWindowTitle(DialogTitle.isEmpty() ? QStringLiteral("Font") : DialogTitle);
      // A family the list does not have shows as the family it resolves to.
      QFont shown = Font;
      if (!QFontDatabase::families().contains(Font.family()))
        shown.setFamily(QFontInfo(Font).family());
      auto* fonts = new QFontDialog(shown, &dlg);
      fonts->setWindowFlags(Qt::Widget);
      fonts->setOptions(QFontDialog::NoButtons);
      // The dialog's font is bold or not, as its users take it: a bold style
      // of the list (one the font engine emboldens lies just under Bold) is
      // Bold, and the sample shows the font so.
      const auto taken = [](QFont f) {
        f.setStyleName(QString());
        f.setWeight(f.bold() ? QFont::Bold : QFont::Normal);
        return f;
      };
      if (auto* sample = fonts->findChild<QLineEdit*>(QStringLiteral("qt_fontDialog_sampleEdit"))) {
        QObject::connect(fonts, &QFontDialog::currentFontChanged, sample,
                         [sample, taken](const QFont& f) { sample->setFont(taken(f)); });
        sample->setFont(taken(sample->font()));
      }
      auto* colors = new QComboBox(&dlg);
      int current = 0;
      for (int i = 0; i < static_cast<int>(std::size(kFontColors)); ++i) {
        QPixmap swatch(16, 16);
        swatch.fill(kFontColors[i]);
        colors->addItem(QIcon(swatch), kFontColors[i].name(), kFontColors[i]);
        if (kFontColors[i].rgb() == Color.rgb()) current = i;
      }
      colors->setCurrentIndex(current);
      auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
      QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
      QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
      auto* lay = new QVBoxLayout(&dlg);
      lay->addWidget(fonts);
      auto* row = new QFormLayout;
      row->addRow(QStringLiteral("Color:"), colors);
      lay->addLayout(row);
      lay->addWidget(buttons);
      if (dlg.exec() != QDialog::Accepted) return false;
      Font = taken(fonts->currentFont());
      Color = colors->currentData().value<QColor>();
      return true;
    }
    case Kind::Color: {
      const QColor c = QColorDialog::getColor(
          Color, owner, DialogTitle.isEmpty() ? QStringLiteral("Color") : DialogTitle);
      if (!c.isValid()) return false;
      Color = c;
      return true;
    }
  }
  return false;
}
