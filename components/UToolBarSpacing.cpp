/*
 * Applies ButtonSpacing to the toolbar's layout at construction and after each style change.
 */
#include "UToolBarSpacing.h"

#include <QEvent>
#include <QLayout>

TToolBar::TToolBar(QWidget* AParent) : QToolBar(AParent)
{
    ApplyButtonSpacing();
}

TToolBar::TToolBar(const QString& ATitle, QWidget* AParent) : QToolBar(ATitle, AParent)
{
    ApplyButtonSpacing();
}

void TToolBar::ApplyButtonSpacing()
{
    if (layout() && layout()->spacing() != ButtonSpacing)
        layout()->setSpacing(ButtonSpacing);
}

void TToolBar::changeEvent(QEvent* AEvent)
{
    // The base class reacts first, so that the spacing set below is the one that stays.
    QToolBar::changeEvent(AEvent);
    if (AEvent->type() == QEvent::StyleChange)
        ApplyButtonSpacing();
}
