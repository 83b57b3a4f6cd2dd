/*
 * Shows the entries of a bookmark store in one modeless window and runs the commands on them.
 * ShowBookmarkList makes or reuses the window, attaches the store and hooks its OnListChange; the
 * commands then change the store, and that callback has Refill rebuild the rows. A row number is
 * an index into the store: the user's bookmarks come first, and the points of the measurement
 * start at UserCount(). Because Refill selects the same row numbers again, commands that add,
 * delete or load clear the selection first. Detach takes the callback off before the window goes
 * or changes to another store.
 */
#include "FBookmarkList.h"

#include "FBookmarkProps.h"
#include "UFileDialogs.h"
#include "UMainWindowServices.h"

#include "foundation/UExceptions.h"
#include "foundation/UFormat.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The pointer turns null by itself when the window is destroyed, for instance together with its
// owner, so the next ShowBookmarkList makes a new one.
QPointer<TFormBookmarkList>& TheWindow()
{
    static QPointer<TFormBookmarkList> window;
    return window;
}

const QString BookmarkFilter =
    QStringLiteral("Bookmarks (*.bookmarks.json)|*.bookmarks.json|JSON files (*.json)|*.json|All files|*");

} // namespace

// Works on a copy, so the store changes only after the dialog ends with OK or Delete. A point of
// the measurement gets its own caption and is not offered for deletion. An index of -1, which
// CurrentIndex gives for no selection, ends here at once.
void EditStoreBookmark(QWidget* AOwner, TBookmarkStore& AStore, int AIndex, const std::function<void()>& ABeforeDelete)
{
    if (AIndex < 0 || AIndex >= AStore.Count())
        return;
    TBookmark bookmark = AStore.GetItem(AIndex);
    const QString caption = bookmark.Temporary ? QStringLiteral("Point of the Measurement")
                                               : QStringLiteral("Bookmark - ") + bookmark.Name;
    const TBookmarkEditResult result = TFormBookmarkProps::EditOrDelete(AOwner, bookmark, caption, !bookmark.Temporary);
    // The store may have changed while the dialog was open.
    if (AIndex >= AStore.Count())
        return;
    if (result == berOK)
        AStore.Replace(AIndex, bookmark);
    else if (result == berDelete) {
        // Called while the rows still match the store, so that the caller can drop its selection.
        // Otherwise, after deleting row 2 of 5, the refilled list would select the bookmark that
        // moved up into row 2.
        if (ABeforeDelete)
            ABeforeDelete();
        AStore.Delete({AIndex});
    }
}

// Any name ending in .json is kept, in upper or lower case; others get the full ending. "trip"
// becomes "trip.bookmarks.json" and "TRIP.JSON" stays.
QString BookmarkSaveName(const QString& APath)
{
    return APath.endsWith(QStringLiteral(".json"), Qt::CaseInsensitive) ? APath
                                                                        : APath + QStringLiteral(".bookmarks.json");
}

// Gives the one line that fits a list cell. Carriage returns go first, so that a Windows line end
// leaves none before the cut: "Harbour\r\nNorth side" becomes "Harbour ...". A comment of one line
// comes back whole.
QString BookmarkListComment(const QString& AComment)
{
    QString text = AComment;
    text.remove(u'\r');
    const qsizetype feed = text.indexOf(u'\n');
    return feed < 0 ? text : text.left(feed) + QStringLiteral(" ...");
}

TFormBookmarkList::TFormBookmarkList(QWidget* AOwner) : TForm(AOwner)
{
    setWindowTitle(QStringLiteral("Bookmarks/Pins"));
    setFont(QFont(QStringLiteral("Segoe UI"), 8));
    resize(880, 440);
    setMinimumSize(880, 240);

    ListBookmarks = new QTreeWidget(this);
    ListBookmarks->setRootIsDecorated(false);
    ListBookmarks->setAllColumnsShowFocus(true);
    ListBookmarks->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListBookmarks->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListBookmarks->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListBookmarks->setHeaderLabels(
        {QStringLiteral("Name"), QStringLiteral("Latitude"), QStringLiteral("Longitude"), QStringLiteral("Comment")});
    const int widths[] = {190, 90, 90, 340};
    for (int c = 0; c < 4; ++c)
        ListBookmarks->header()->resizeSection(c, widths[c]);
    // The filter sees Return and Delete before the tree handles them itself.
    ListBookmarks->installEventFilter(this);
    connect(ListBookmarks, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    connect(ListBookmarks, &QTreeWidget::itemDoubleClicked, this, [this] { EditClick(); });

    auto* panel = new QWidget(this);
    panel->setFixedHeight(40);
    auto* buttons = new QHBoxLayout(panel);
    buttons->setContentsMargins(10, 8, 10, 7);
    buttons->setSpacing(6);
    // Taking the click method as a member pointer lets one helper build and connect every command
    // button. Buttons appear in the order of the calls.
    auto button = [&](const char* ACaption, int AWidth, void (TFormBookmarkList::*AClick)()) {
        auto* b = new QPushButton(QString::fromUtf8(ACaption), panel);
        b->setFixedSize(AWidth, 25);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, AClick] { (this->*AClick)(); });
        buttons->addWidget(b);
        return b;
    };
    BtnNew = button("&New...", 80, &TFormBookmarkList::NewClick);
    BtnEdit = button("&Edit...", 80, &TFormBookmarkList::EditClick);
    BtnKeep = button("&Keep as Bookmark", 120, &TFormBookmarkList::KeepClick);
    BtnKeep->setToolTip(QStringLiteral("Copy the selected points of the measurement into bookmarks of your own"));
    BtnDelete = button("&Delete", 80, &TFormBookmarkList::DeleteClick);
    BtnDeleteAll = button("Delete &All", 80, &TFormBookmarkList::DeleteAllClick);
    BtnCenterMap = button("&Center Map on It", 140, &TFormBookmarkList::CenterMapClick);
    BtnLoad = button("&Load...", 80, &TFormBookmarkList::LoadClick);
    BtnSaveAs = button("&Save As...", 80, &TFormBookmarkList::SaveAsClick);
    buttons->addStretch(1);
    // Close is made separately because it runs QWidget's hide and stands after the stretch, at the
    // right edge. Hiding keeps the window and its store attached for the next ShowBookmarkList.
    BtnClose = new QPushButton(QStringLiteral("Close"), panel);
    BtnClose->setFixedSize(48, 25);
    BtnClose->setAutoDefault(false);
    connect(BtnClose, &QPushButton::clicked, this, &QWidget::hide);
    buttons->addWidget(BtnClose);

    StatBar = new QStatusBar(this);
    StatBar->setSizeGripEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ListBookmarks, 1);
    layout->addWidget(panel);
    layout->addWidget(StatBar);
    // Must come last, since it uses the buttons and the status bar made above.
    UpdateButtons();
}

// Detach writes to the store, so an attached store must still exist when the window is destroyed.
// After Release, which has already detached, the second call does nothing.
TFormBookmarkList::~TFormBookmarkList()
{
    Detach();
    if (TheWindow() == this)
        TheWindow() = nullptr;
}

TFormBookmarkList* TFormBookmarkList::Instance()
{
    return TheWindow().data();
}

TFormBookmarkList* TFormBookmarkList::ShowBookmarkList(QWidget* AOwner, TBookmarkStore* AStore,
                                                       const TBookmarkCenterProc& ACenterMap,
                                                       const TBookmarkNewProc& ANew)
{
    // AOwner counts only when the window is made; a later call with another owner reuses the
    // window as it is.
    if (!TheWindow())
        TheWindow() = new TFormBookmarkList(AOwner);
    TFormBookmarkList* window = TheWindow();
    // The old store must lose its callback before FStore is overwritten, or it would go on
    // refilling this window. With the same store the callback is simply set anew below.
    if (window->FStore != AStore)
        window->Detach();
    window->FStore = AStore;
    window->FCenterMap = ACenterMap;
    window->FNew = ANew;
    if (AStore) {
        // The callback holds a guarded pointer, so a call that comes after the window is gone does
        // nothing.
        QPointer<TFormBookmarkList> guard(window);
        AStore->OnListChange = [guard](TBookmarkStore&) {
            if (guard)
                guard->Refill();
        };
    }
    window->Refill();
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

// The pointer in TheWindow() clears itself on deletion, and with no window open the call has no
// effect.
void TFormBookmarkList::Release()
{
    if (TFormBookmarkList* window = TheWindow()) {
        window->Detach();
        delete window;
    }
}

// Can be called repeatedly, as FStore is null after the first time. Code that runs after a dialog
// tests FStore again for this reason.
void TFormBookmarkList::Detach()
{
    if (FStore)
        FStore->OnListChange = nullptr;
    FStore = nullptr;
}

// ---------------------------------------------------------------------------
// The list

void TFormBookmarkList::Refill()
{
    // The selection is read before clear() destroys the items. It is kept as row numbers, not as
    // bookmarks.
    const QList<int> kept = SelectedRows();
    // Without the blocker, clearing and selecting again would run UpdateButtons on a half-filled
    // list. That is why it is called by hand at the end.
    const QSignalBlocker blocker(ListBookmarks);
    ListBookmarks->clear();
    // Without a store the list is simply left empty.
    const TBookmarkArray all = FStore ? FStore->All() : TBookmarkArray();
    const QColor grey = QApplication::palette().color(QPalette::Disabled, QPalette::Text);
    for (const TBookmark& bookmark : all) {
        auto* item = new QTreeWidgetItem(ListBookmarks);
        item->setText(0, bookmark.Name);
        item->setText(1, FormatInv(u"%.5f", {bookmark.Lat}));
        item->setText(2, FormatInv(u"%.5f", {bookmark.Lon}));
        item->setText(3, bookmark.Temporary ? QStringLiteral("Point of the measurement (gone with it)")
                                            : BookmarkListComment(bookmark.Comment));
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        if (bookmark.Temporary)
            for (int c = 0; c < 4; ++c)
                item->setForeground(c, grey);
    }
    // topLevelItem gives null for a row past the new end, so a selection that no longer fits a
    // shorter list is dropped.
    for (int row : kept)
        if (QTreeWidgetItem* item = ListBookmarks->topLevelItem(row))
            item->setSelected(true);
    UpdateButtons();
}

// The rows are sorted because selectedItems promises no order. CurrentIndex relies on the first
// being the topmost.
QList<int> TFormBookmarkList::SelectedRows() const
{
    QList<int> rows;
    for (QTreeWidgetItem* item : ListBookmarks->selectedItems())
        rows << ListBookmarks->indexOfTopLevelItem(item);
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TFormBookmarkList::SelectRows(const QList<int>& ARows)
{
    ListBookmarks->clearSelection();
    for (int row : ARows)
        if (QTreeWidgetItem* item = ListBookmarks->topLevelItem(row)) {
            item->setSelected(true);
            // The first row asked for becomes the current one, which CurrentIndex prefers.
            // NoUpdate moves the current item without touching the selection, so that the other
            // rows stay selected.
            if (row == ARows.first())
                ListBookmarks->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
        }
}

// The current item counts only while it is selected, as Ctrl-click can leave the focus on an
// unselected row. Otherwise the topmost selected row is taken: with rows 2 and 5 selected the
// answer is 2. Without a selection it is -1.
int TFormBookmarkList::CurrentIndex() const
{
    QTreeWidgetItem* item = ListBookmarks->currentItem();
    if (!item || !item->isSelected()) {
        const QList<int> rows = SelectedRows();
        return rows.isEmpty() ? -1 : rows.first();
    }
    return ListBookmarks->indexOfTopLevelItem(item);
}

QString TFormBookmarkList::StatusText() const
{
    return StatBar->currentMessage();
}

void TFormBookmarkList::SetStatus(const QString& AText)
{
    StatBar->showMessage(AText);
}

void TFormBookmarkList::UpdateButtons()
{
    const QList<int> rows = SelectedRows();
    const int users = FStore ? FStore->UserCount() : 0;
    const int count = FStore ? FStore->Count() : 0;
    // Rows below UserCount() are the user's bookmarks, the rest are points. With 3 bookmarks and 2
    // points, rows 0 to 2 allow Delete and rows 3 and 4 allow Keep; a mixed selection allows both,
    // and each command skips the rows that are not its own.
    const bool userSelected = std::any_of(rows.begin(), rows.end(), [users](int r) { return r < users; });
    const bool pointSelected = std::any_of(rows.begin(), rows.end(), [users](int r) { return r >= users; });
    BtnEdit->setEnabled(!rows.isEmpty());
    BtnCenterMap->setEnabled(!rows.isEmpty() && FCenterMap);
    BtnDelete->setEnabled(userSelected);
    BtnKeep->setEnabled(pointSelected);
    BtnDeleteAll->setEnabled(users > 0);
    BtnSaveAs->setEnabled(users > 0);
    BtnNew->setEnabled(bool(FNew));
    // For 3 bookmarks, 2 points and one selected row the text is "3 bookmarks, and 2 points of the
    // measurement; 1 selected", after three spaces.
    QString text = users == 1 ? QStringLiteral("   1 bookmark") : Format(u"   %.0n bookmarks", {double(users)});
    if (count > users)
        text += Format(u", and %d points of the measurement", {count - users});
    if (!rows.isEmpty())
        text += Format(u"; %d selected", {int(rows.size())});
    // This replaces whatever the status bar showed, so a command with a result of its own must set
    // it after the store has changed.
    SetStatus(text);
}

// Returning true keeps the tree from handling the key as well. A key with a modifier goes on to
// the base class.
bool TFormBookmarkList::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AWatched == ListBookmarks && AEvent->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(AEvent);
        if (key->modifiers() == Qt::NoModifier && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            EditClick();
            return true;
        }
        if (key->modifiers() == Qt::NoModifier && key->key() == Qt::Key_Delete) {
            DeleteClick();
            return true;
        }
    }
    return TForm::eventFilter(AWatched, AEvent);
}

void TFormBookmarkList::keyPressEvent(QKeyEvent* AEvent)
{
    // Escape hides the window just as the Close button does, so the window and its store stay for
    // the next time.
    if (AEvent->key() == Qt::Key_Escape && AEvent->modifiers() == Qt::NoModifier) {
        hide();
        AEvent->accept();
        return;
    }
    TForm::keyPressEvent(AEvent);
}

// ---------------------------------------------------------------------------
// Commands

void TFormBookmarkList::NewClick()
{
    if (FNew)
        FNew(this);
}

void TFormBookmarkList::EditClick()
{
    EditIndex(CurrentIndex());
}

void TFormBookmarkList::EditIndex(int AIndex)
{
    // The selection is cleared only if the dialog ends in a deletion; after OK or Cancel the row
    // stays selected.
    if (FStore)
        EditStoreBookmark(this, *FStore, AIndex, [this] { ListBookmarks->clearSelection(); });
}

void TFormBookmarkList::KeepClick()
{
    if (!FStore)
        return;
    QList<int> points;
    // Only points are kept: of a mixed selection the user's own bookmarks are skipped, and so is
    // any row past the end of the store.
    for (int row : SelectedRows())
        if (row >= FStore->UserCount() && row < FStore->Count())
            points << row;
    if (points.isEmpty())
        return;
    // A single point opens the edit dialog with a free name proposed and an empty comment, and
    // nothing is added if it is cancelled. Several points are added without a dialog.
    if (points.size() == 1) {
        const TBookmark point = FStore->GetItem(points.first());
        TBookmark bookmark =
            MakeBookmark(UniqueBookmarkName(FStore->All(), point.Name), point.Lat, point.Lon, QString());
        // FStore is tested again because the window may have been detached from the store while
        // the dialog was open.
        if (!TFormBookmarkProps::Edit(this, bookmark, QStringLiteral("New Bookmark")) || !FStore)
            return;
        ListBookmarks->clearSelection();
        FStore->Add(bookmark);
        return;
    }
    // The points are copied before anything is added, because a new bookmark goes in front of
    // them. With 3 bookmarks, the points in rows 3 and 4 move to 4 and 5 after the first Add, and
    // the row numbers collected above would be wrong.
    QList<TBookmark> kept;
    for (int row : points)
        kept << FStore->GetItem(row);
    ListBookmarks->clearSelection();
    FStore->BeginUpdate();
    // All() is asked again for each point, so that a name given earlier in the loop counts as
    // taken and two points with the same name get different ones.
    for (const TBookmark& point : kept)
        FStore->Add(MakeBookmark(UniqueBookmarkName(FStore->All(), point.Name), point.Lat, point.Lon, QString()));
    FStore->EndUpdate();
    // Set after EndUpdate, since a refill would write the usual counts over it.
    SetStatus(Format(u"   %d bookmarks made from points of the measurement", {int(kept.size())}));
}

void TFormBookmarkList::DeleteClick()
{
    if (!FStore)
        return;
    // Points of the measurement are left out, so a mixed selection deletes just the user's
    // bookmarks, and the number in the question counts only those.
    QList<int> users;
    for (int row : SelectedRows())
        if (row < FStore->UserCount())
            users << row;
    if (users.isEmpty())
        return;
    // A single bookmark is deleted without a question.
    if (users.size() > 1 &&
        DialogMessageBox(this, QMessageBox::Question, windowTitle(),
                         Format(u"Delete the %d selected bookmarks?", {int(users.size())}),
                         QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // Cleared only after the user agreed, so answering No keeps the selection. The row numbers are
    // already in the list, which goes to the store in one call, so no index shifts between
    // separate deletions.
    ListBookmarks->clearSelection();
    FStore->Delete(users);
}

void TFormBookmarkList::DeleteAllClick()
{
    if (!FStore || FStore->UserCount() == 0)
        return;
    const int users = FStore->UserCount();
    // The question counts the user's bookmarks alone, not the points listed below them.
    const QString question = users == 1 ? QStringLiteral("Delete the bookmark?")
                                        : Format(u"Delete all %d bookmarks?", {users});
    if (DialogMessageBox(this, QMessageBox::Question, windowTitle(), question, QMessageBox::Yes | QMessageBox::No) !=
        QMessageBox::Yes)
        return;
    ListBookmarks->clearSelection();
    FStore->Clear();
}

void TFormBookmarkList::CenterMapClick()
{
    const int index = CurrentIndex();
    if (FStore && FCenterMap && index >= 0 && index < FStore->Count()) {
        // A copy is taken, so both coordinates come from the same entry whatever the callback does
        // to the store.
        const TBookmark bookmark = FStore->GetItem(index);
        FCenterMap(bookmark.Lat, bookmark.Lon);
    }
}

void TFormBookmarkList::LoadClick()
{
    if (!FStore)
        return;
    TFileDialogAsk ask;
    ask.Title = QStringLiteral("Load Bookmarks");
    ask.Filter = BookmarkFilter;
    ask.Folder = QFileInfo(FStore->FileName()).absolutePath();
    const QString path = AskForFile(this, ask);
    if (path.isEmpty())
        return;
    // With no bookmarks of the user in the list there is nothing to replace, and the file is added
    // without a question.
    bool add = true;
    if (FStore->UserCount() > 0) {
        // The dialog's Yes and No buttons carry these texts, so Yes means add and No means
        // replace.
        const TDialogButtonTexts texts({{QMessageBox::Yes, QStringLiteral("Add to the list")},
                                        {QMessageBox::No, QStringLiteral("Replace the list")}});
        const QMessageBox::StandardButton answer = DialogMessageBox(
            this, QMessageBox::Question, QStringLiteral("Load Bookmarks"),
            QStringLiteral("The list already has bookmarks\n\nAdd the bookmarks of the file to them, or replace them "
                           "with the bookmarks of the file?"),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // Cancel, or any answer other than the two, leaves the list and its selection unchanged.
        if (answer != QMessageBox::Yes && answer != QMessageBox::No)
            return;
        add = answer == QMessageBox::Yes;
    }
    // The loaded entries may take over the old row numbers, so the selection must not be carried
    // across the refill.
    ListBookmarks->clearSelection();
    try {
        const int read = FStore->LoadFromFile(path, add);
        // Written after the load, because the refill that the load sets off puts the usual counts
        // in the status bar.
        SetStatus(Format(u"   %d bookmarks read from %s", {read, QFileInfo(path).fileName()}));
    } catch (const Exception& e) {
        DialogMessageBox(this, QMessageBox::Critical, windowTitle(),
                         QStringLiteral("The bookmarks could not be loaded from ") + path + QStringLiteral("\n\n") +
                             e.Message());
    }
}

void TFormBookmarkList::SaveAsClick()
{
    if (!FStore)
        return;
    TFileDialogAsk ask;
    ask.Save = true;
    ask.Title = QStringLiteral("Save Bookmarks As");
    ask.Filter = BookmarkFilter;
    // The dialog opens in the folder of the store's own file.
    ask.Folder = QFileInfo(FStore->FileName()).absolutePath();
    ask.FileName = QStringLiteral("my.bookmarks.json");
    QString path = AskForFile(this, ask);
    if (path.isEmpty())
        return;
    // The ending is completed before saving, so the status text and the error message name the
    // file that was really meant.
    path = BookmarkSaveName(path);
    try {
        FStore->SaveToFile(path);
        // The number is that of the user's bookmarks; the points of the measurement are not
        // counted.
        SetStatus(Format(u"   %d bookmarks saved to %s", {FStore->UserCount(), QFileInfo(path).fileName()}));
    } catch (const Exception& e) {
        DialogMessageBox(this, QMessageBox::Critical, windowTitle(),
                         QStringLiteral("The bookmarks could not be saved to ") + path + QStringLiteral("\n\n") +
                             e.Message());
    }
}
