/*
 * Builds the paste window and gives its text back line by line. The buttons are laid out as
 * numbered steps: RouteFinder opens the page through CmdRouteFinderExecute, the user pastes into
 * the memo, and Import or Cancel ends the dialog with accept or reject. Import copies nothing out:
 * the text stays in the memo, so Lines must be called while the window object still exists.
 */
#include "FImportPlanText.h"

#include "UWebLinks.h"

#include "foundation/UConfig.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

TFormImportPlanText::TFormImportPlanText(QWidget* AOwner) : TFormBaseDialog(AOwner)
{
    setWindowTitle(QStringLiteral("Import RouteFinder Flight Plan Text"));
    resize(760, 520);
    auto* top = new QGridLayout;
    auto step = [this](const QString& AText) {
        auto* label = new QLabel(AText, this);
        QFont font = label->font();
        font.setPixelSize(24);
        font.setBold(true);
        label->setFont(font);
        label->setStyleSheet(QStringLiteral("QLabel { color: gray; }"));
        return label;
    };
    BtnRouteFinder = new QPushButton(QStringLiteral("RouteFinder"), this);
    BtnImport = new QPushButton(QStringLiteral("Import"), this);
    BtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then press
    // one of them.
    for (QPushButton* b : {BtnRouteFinder, BtnImport, BtnCancel})
        b->setAutoDefault(false);
    top->addWidget(step(QStringLiteral("1.")), 0, 0);
    top->addWidget(BtnRouteFinder, 0, 1, Qt::AlignLeft);
    top->addWidget(step(QStringLiteral("2.")), 0, 2);
    top->addWidget(new QLabel(QStringLiteral("Select all text in the browser window, copy, and paste below."), this), 0, 3);
    top->addWidget(step(QStringLiteral("3.")), 0, 4);
    top->addWidget(BtnImport, 0, 5);
    top->addWidget(step(QStringLiteral("OR...")), 0, 6);
    top->addWidget(BtnCancel, 0, 7);
    top->setColumnStretch(3, 1);

    Memo1 = new QPlainTextEdit(this);
    QFont mono(QStringLiteral("Courier New"));
    mono.setPixelSize(13);
    mono.setStyleHint(QFont::Monospace);
    Memo1->setFont(mono);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* status = new QStatusBar(this);
    status->setSizeGripEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Memo1, 1);
    layout->addWidget(status);
    connect(BtnRouteFinder, &QPushButton::clicked, this, [this] { CmdRouteFinderExecute(); });
    connect(BtnImport, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QStringList TFormImportPlanText::Lines() const
{
    const QString text = Memo1->toPlainText();
    // Splitting an empty text would give one empty line, so an empty memo is answered with an
    // empty list. A final line break does count: "A" followed by a break gives two lines, the
    // second one empty.
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

void TFormImportPlanText::CmdRouteFinderExecute()
{
    const QString address = QString::fromLatin1(DefaultRouteFinderURL);
    // Without a Config the built-in address is opened; with one, it is the default handed to
    // ReadString.
    OpenWebAddress(Config ? Config->ReadString(QStringLiteral("Global"), QStringLiteral("URLRouteFinder"), address)
                          : address);
}
