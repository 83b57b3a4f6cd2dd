/*
 * Keeps one log window behind a QPointer and writes debug lines into its text box. ShowForm
 * creates the window hidden, Toggle flips its visibility, and FreeForm deletes it, which also
 * empties the QPointer. LogMessage turns a raw message into a string and passes it to AppendText,
 * which does the writing.
 */
#include "FDebug.h"

#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

namespace {

QPointer<TDebug>& TheInstance()
{
    static QPointer<TDebug> instance;
    return instance;
}

} // namespace

TDebug::TDebug()
{
    setWindowTitle(QStringLiteral("Debug"));
    // A helper window: the program ends when the main window closes, also
    // while this one is open (its close only hides it).
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(323, 600);
    Log = new QPlainTextEdit(this);
    QFont font(QStringLiteral("Lucida Console"));
    font.setPixelSize(11);
    Log->setFont(font);
    Log->setLineWrapMode(QPlainTextEdit::NoWrap);
    Log->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setCentralWidget(Log);

    Clear1 = menuBar()->addAction(QStringLiteral("&Clear"));
    connect(Clear1, &QAction::triggered, this, [this] { Log->clear(); });
    QMenu* options = menuBar()->addMenu(QStringLiteral("&Options"));
    Wrap1 = options->addAction(QStringLiteral("Wrap"));
    Wrap1->setCheckable(true);
    connect(Wrap1, &QAction::toggled, this, [this](bool AOn) {
        Log->setLineWrapMode(AOn ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    });
    AutoScroll1 = options->addAction(QStringLiteral("Auto-Scroll"));
    AutoScroll1->setCheckable(true);
    // Checked before the connect below, so the handler does not run here; FAutoScroll already
    // starts true and agrees with the menu.
    AutoScroll1->setChecked(true);
    connect(AutoScroll1, &QAction::toggled, this, [this](bool AOn) { FAutoScroll = AOn; });
}

TDebug::~TDebug() = default;

void TDebug::ShowForm()
{
    if (!TheInstance())
        TheInstance() = new TDebug();
}

TDebug* TDebug::Instance()
{
    return TheInstance().data();
}

void TDebug::Toggle()
{
    ShowForm();
    TDebug* form = Instance();
    form->setVisible(!form->isVisible());
}

void TDebug::FreeForm()
{
    // Deleting null does nothing, so this may run when no window was ever made.
    delete TheInstance().data();
}

void TDebug::LogMessage(WPARAM wParam, LPARAM lParam)
{
    if (!isVisible() || wParam == 0)
        return;
    AppendText(QString::fromUtf16(reinterpret_cast<const char16_t*>(wParam)), lParam != 0);
}

void TDebug::AppendText(const QString& AText, bool AToLastLine)
{
    // A cursor of its own leaves the user's selection and scroll position alone while Auto-Scroll
    // is off.
    QTextCursor cursor(Log->document());
    cursor.movePosition(QTextCursor::End);
    // No block goes into an empty log, so it has no blank first line. "A", then "B" as a new line,
    // then "C" to the last line give "A" and "BC".
    if (!AToLastLine && !Log->document()->isEmpty())
        cursor.insertBlock();
    cursor.insertText(AText);
    if (FAutoScroll) {
        Log->setTextCursor(cursor);
        Log->ensureCursorVisible();
    }
}
