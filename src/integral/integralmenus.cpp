/*
 * Creates the Copy popup as a child of the holder, which then owns it and its two named actions;
 * nothing is connected to them here.
 */
#include "integral/integralmenus.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

void integralmenus::buildCopyMenu(QWidget* holder) {
  auto* m = new QMenu(QStringLiteral("Copy"), holder);
  m->setObjectName(QStringLiteral("mnucopy"));
  QAction* integralOrAverage = m->addAction(QStringLiteral("Copy Result for Integral or Average"));
  integralOrAverage->setObjectName(QStringLiteral("mhucopy1"));
  QAction* derivative = m->addAction(QStringLiteral("Copy Result for Derivative"));
  derivative->setObjectName(QStringLiteral("mnucopy2"));
}
