/*
 * Sets style, palette and fonts through QApplication's static functions, so they hold for the
 * whole application rather than for one window.
 */
#include "UApplicationTheme.h"

#include "globe/UMapGlyphs.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>

void ApplyTheme()
{
    InstallMapFontSubstitutions();
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // This constructor derives the remaining colours from the one grey; the calls below replace
    // those that must differ.
    QPalette palette(QColor(240, 240, 240));
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, QColor(246, 246, 246));
    palette.setColor(QPalette::Highlight, QColor(0, 103, 192));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(0, 103, 192));
    palette.setColor(QPalette::ToolTipBase, QColor(255, 255, 225));
    palette.setColor(QPalette::ToolTipText, Qt::black);
    QApplication::setPalette(palette);
    QFont font(QStringLiteral("Segoe UI"));
    font.setPointSize(9);
    QApplication::setFont(font);
    // Message boxes can have a font of their own, which is only ever enlarged here.
    QFont message = QApplication::font("QMessageBox");
    if (message.pointSize() < 10)
    {
        message.setPointSize(10);
        QApplication::setFont(message, "QMessageBox");
    }
}
