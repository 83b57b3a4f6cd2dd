/*
 * Shows one bookmark in a modal dialog and writes the edits back to the caller's record when OK
 * closes it. EditOrDelete builds the window, runs it and, for berOK, calls ReadInto. While the
 * user types, UpdateCoordinateLabels shows how the two coordinate texts are read. Accept applies
 * the same parser before the dialog may close, so ReadInto can parse once more without checking.
 * The result travels in FResult, because OK and Delete both end the dialog as accepted.
 */
#include "FBookmarkProps.h"

#include "UMainWindowServices.h"

#include "foundation/MapTypes.h"
#include "foundation/UFormat.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Empty by default, and then EditOrDelete runs the window modally.
std::function<TBookmarkEditResult(TFormBookmarkProps&)> TFormBookmarkProps::RunHook;

TFormBookmarkProps::TFormBookmarkProps(QWidget* AOwner, const TBookmark& ABookmark, const QString& ACaption,
                                       bool ACanDelete)
    : TForm(AOwner), FBookmarkName(ABookmark.Name), FTemporary(ABookmark.Temporary)
{
    setWindowTitle(ACaption);
    setFont(QFont(QStringLiteral("Segoe UI"), 8));
    resize(440, 336);

    EditName = new QLineEdit(ABookmark.Name, this);
    // Six decimals are about 0.1 m of latitude. ReadInto parses this text back, so OK stores the
    // position as shown here even when it was not touched: 47.6062 is shown as 47.606200.
    EditLat = new QLineEdit(FormatInv(u"%.6f", {ABookmark.Lat}), this);
    EditLat->setToolTip(QStringLiteral("Degrees (47.6062), or degrees, minutes and seconds with a letter for the "
                                       "hemisphere (N47 36 22)"));
    EditLon = new QLineEdit(FormatInv(u"%.6f", {ABookmark.Lon}), this);
    EditLon->setToolTip(QStringLiteral("Degrees (-122.3321), or degrees, minutes and seconds with a letter for the "
                                       "hemisphere (W122 19 59)"));
    // The texts are set before textChanged is connected, because the handler writes to two labels
    // that are created further down.
    for (QLineEdit* edit : {EditLat, EditLon}) {
        edit->setFixedWidth(130);
        connect(edit, &QLineEdit::textChanged, this, [this] { UpdateCoordinateLabels(); });
    }
    LblLatDMS = new QLabel(this);
    LblLonDMS = new QLabel(this);
    for (QLabel* label : {LblLatDMS, LblLonDMS}) {
        label->setTextFormat(Qt::PlainText);
        label->setMinimumWidth(192);
    }
    MemoComment = new QPlainTextEdit(this);
    // ReadInto takes the comment from the box, so lines that came in with CR LF go back with plain
    // line feeds.
    MemoComment->setPlainText(QString(ABookmark.Comment).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    MemoComment->setFixedHeight(140);
    LblNote = new QLabel(QStringLiteral("This is a point of the measurement on the map. It stays until the measurement "
                                        "is cleared; a new position moves the point."),
                         this);
    LblNote->setWordWrap(true);
    LblNote->setVisible(FTemporary);
    // Accept looks at this enabled state too: a disabled name is not checked for being empty.
    EditName->setEnabled(!FTemporary);
    MemoComment->setEnabled(!FTemporary);

    auto caption = [this](const char* AText, QWidget* ABuddy) {
        auto* label = new QLabel(QString::fromUtf8(AText), this);
        label->setBuddy(ABuddy);
        return label;
    };
    auto* grid = new QGridLayout;
    grid->addWidget(caption("&Name:", EditName), 0, 0);
    grid->addWidget(EditName, 0, 1, 1, 2);
    grid->addWidget(caption("&Latitude:", EditLat), 1, 0);
    grid->addWidget(EditLat, 1, 1);
    grid->addWidget(LblLatDMS, 1, 2);
    grid->addWidget(caption("L&ongitude:", EditLon), 2, 0);
    grid->addWidget(EditLon, 2, 1);
    grid->addWidget(LblLonDMS, 2, 2);
    grid->addWidget(caption("&Comment:", MemoComment), 3, 0, Qt::AlignTop);
    grid->addWidget(MemoComment, 3, 1, 1, 2);
    grid->setColumnStretch(2, 1);

    BtnDelete = new QPushButton(QStringLiteral("&Delete"), this);
    // Delete and Cancel give up autoDefault so that they do not become the default button when
    // they get the focus; Enter stays with OK.
    BtnDelete->setAutoDefault(false);
    // A measurement point gets no Delete button, even when the caller passes ACanDelete as true.
    BtnDelete->setVisible(ACanDelete && !FTemporary);
    BtnOK = new QPushButton(QStringLiteral("OK"), this);
    BtnOK->setDefault(true);
    BtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BtnCancel->setAutoDefault(false);
    // FResult is set before accept() ends the modal loop, since EditOrDelete reads it as soon as
    // exec returns. A failed check leaves the dialog open.
    connect(BtnOK, &QPushButton::clicked, this, [this] {
        if (Accept()) {
            FResult = berOK;
            accept();
        }
    });
    connect(BtnDelete, &QPushButton::clicked, this, [this] {
        if (ConfirmDelete()) {
            FResult = berDelete;
            accept();
        }
    });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtnDelete);
    buttons->addStretch(1);
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(LblNote);
    layout->addStretch(1);
    layout->addLayout(buttons);
    // The initial texts were set before the signals were connected, so the labels need this first
    // fill.
    UpdateCoordinateLabels();
}

// Parses both boxes afresh on a change in either one. A readable text is echoed in degrees,
// minutes and seconds; otherwise the label turns red, and the style sheet is emptied again once
// the text can be read.
void TFormBookmarkProps::UpdateCoordinateLabels()
{
    auto show = [](QLabel* ALabel, bool AOk, const QString& AText, const char* AError) {
        ALabel->setText(AOk ? AText : QString::fromUtf8(AError));
        ALabel->setStyleSheet(AOk ? QString() : QStringLiteral("color: red;"));
    };
    double lat = 0;
    double lon = 0;
    const bool latOk = ParseCoordinateText(EditLat->text(), true, lat);
    const bool lonOk = ParseCoordinateText(EditLon->text(), false, lon);
    show(LblLatDMS, latOk, latOk ? LatitudeToDMS(lat, 1) : QString(), "not a latitude");
    show(LblLonDMS, lonOk, lonOk ? LongitudeToDMS(lon, 1) : QString(), "not a longitude");
}

bool TFormBookmarkProps::Accept()
{
    double value = 0;
    // Latitude is tested first, so with two bad boxes the focus goes there. The parsed value is
    // dropped; the test alone counts.
    for (QLineEdit* edit : {EditLat, EditLon})
        if (!ParseCoordinateText(edit->text(), edit == EditLat, value)) {
            edit->setFocus();
            edit->selectAll();
            return false;
        }
    if (EditName->isEnabled() && EditName->text().trimmed().isEmpty()) {
        EditName->setFocus();
        return false;
    }
    return true;
}

// Asks with the name the bookmark had when the dialog opened, not with what has been typed since.
// An answer other than Yes keeps the dialog open.
bool TFormBookmarkProps::ConfirmDelete()
{
    return DialogMessageBox(this, QMessageBox::Question, windowTitle(),
                            Format(u"Delete the bookmark \"%s\"?", {FBookmarkName}),
                            QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

// Expects that Accept has returned true, as the parse results are not looked at here. Outer blanks
// of the name are cut, so "  Home " is stored as "Home".
void TFormBookmarkProps::ReadInto(TBookmark& ABookmark) const
{
    ParseCoordinateText(EditLat->text(), true, ABookmark.Lat);
    ParseCoordinateText(EditLon->text(), false, ABookmark.Lon);
    if (FTemporary)
        return;
    ABookmark.Name = EditName->text().trimmed();
    ABookmark.Comment = MemoComment->toPlainText();
}

TBookmarkEditResult TFormBookmarkProps::EditOrDelete(QWidget* AOwner, TBookmark& ABookmark, const QString& ACaption,
                                                     bool ACanDelete)
{
    TFormBookmarkProps window(AOwner, ABookmark, ACaption, ACanDelete);
    TBookmarkEditResult result = berCancel;
    // The hook's answer is used as it is and FResult is not consulted. In the modal run, Escape or
    // closing the window counts as berCancel.
    if (RunHook)
        result = RunHook(window);
    else
        result = window.exec() == QDialog::Accepted ? window.FResult : berCancel;
    // The record changes for berOK alone. After berDelete it is as it was, and the deletion itself
    // is left to the caller.
    if (result == berOK)
        window.ReadInto(ABookmark);
    return result;
}

bool TFormBookmarkProps::Edit(QWidget* AOwner, TBookmark& ABookmark, const QString& ACaption)
{
    return EditOrDelete(AOwner, ABookmark, ACaption, false) == berOK;
}
