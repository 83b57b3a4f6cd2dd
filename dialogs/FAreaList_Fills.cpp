// The fill half of the area list: the fill column, the fill buttons, the
// colour dialog and the fill-list files.
#include "FAreaList.h"

#include "UFileDialogs.h"
#include "UMainWindowServices.h"

#include "components/ColorPicker_Dialog.h"
#include "foundation/UExceptions.h"
#include "foundation/UFormat.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeView>

namespace {

// Holding the function in a local static creates it at first use and lets the setter and
// ChooseColor share it by reference. While it is empty, ChooseColor shows the real picker.
TFormAreaList::TChooseColorFunc& ChooseColorFunc()
{
    static TFormAreaList::TChooseColorFunc func;
    return func;
}

const QString ListFilter = QStringLiteral("Lists of fills (*.countrylist)|*.countrylist|All files (*.*)|*.*");

// Takes every stop off the end, so "Not found.." becomes "Not found". ReadFillList's message puts
// its own stop after the text.
QString WithoutTrailingStops(QString AText)
{
    while (AText.endsWith(u'.'))
        AText.chop(1);
    return AText;
}

} // namespace

void TFormAreaList::SetChooseColorFunc(TChooseColorFunc AFunc)
{
    ChooseColorFunc() = std::move(AFunc);
}

// FillSelected takes its colour from here, so a function set with SetChooseColorFunc answers for
// it without a dialog. AColor is both the starting colour and the result.
bool TFormAreaList::ChooseColor(QWidget* AOwner, TColor& AColor)
{
    if (ChooseColorFunc())
        return ChooseColorFunc()(AOwner, AColor);
    return PickColor(AOwner, QStringLiteral("Color"), AColor);
}

void TFormAreaList::FillsChanged(const QString& AKey)
{
    // Several windows can share a key, so the loop does not stop at the first match. A repaint is
    // enough for the cells because AreaFill asks the store each time; the count, buttons and
    // caption have to be worked out again.
    for (TFormAreaList* window : Windows())
        if (window->FKey == AKey && window->HasFills()) {
            window->List->viewport()->update();
            window->UpdateCountAndButtons();
            window->UpdateCaption();
        }
}

// Red is in the lowest byte of a TColor and blue in the third. The weights add up to 1000, so the
// brightness runs from 0 to 255, and up to 140 the text is white. Pure red gives 299 * 255 / 1000
// = 76 and white text; pure green gives 149 and black text.
TColor TFormAreaList::FillTextColor(TColor AFill)
{
    const int red = int(AFill & 0xFF);
    const int green = int((AFill >> 8) & 0xFF);
    const int blue = int((AFill >> 16) & 0xFF);
    return (299 * red + 587 * green + 114 * blue) / 1000 <= 140 ? 0xFFFFFF : 0x000000;
}

bool TFormAreaList::AreaFill(int AArea, TColor& AColor) const
{
    // The colour is reset first, so a caller that gets false without a store or for an area out of
    // range finds 0 and not its old value. Areas are indexes into FIds, not rows of the sorted and
    // filtered list; AreaOfRow turns a row into an area.
    AColor = 0;
    return FFills.Store && AArea >= 0 && AArea < FIds.size() && FFills.Store->Find(FIds[AArea], AColor);
}

QString TFormAreaList::FillText(int AArea) const
{
    TColor color = 0;
    if (!AreaFill(AArea, color))
        return {};
    return ColorToHashText(color);
}

// Counts the areas of this window that have a fill, whether or not the find box hides them. It
// goes by FIds, whereas the store's Count() goes by what the store holds.
int TFormAreaList::FilledAreaCount() const
{
    int count = 0;
    TColor ignored = 0;
    for (int a = 0; a < FIds.size(); ++a)
        count += AreaFill(a, ignored) ? 1 : 0;
    return count;
}

// ---------------------------------------------------------------------------
// The panel

void TFormAreaList::BuildFillPanel(QWidget* AParent)
{
    AParent->setFixedHeight(34);
    auto* layout = new QHBoxLayout(AParent);
    layout->setContentsMargins(12, 5, 12, 4);
    layout->setSpacing(6);
    // Each call adds its button to the right of the one before, so the order of the calls below is
    // the order on the panel. Auto-default is off so that a focused button does not take over
    // Return as the dialog's default.
    auto button = [&](const char* ACaption, int AWidth) {
        auto* b = new QPushButton(QString::fromUtf8(ACaption), AParent);
        b->setFixedSize(AWidth, 25);
        b->setAutoDefault(false);
        layout->addWidget(b);
        return b;
    };
    BtnFill = button("F&ill...", 80);
    BtnClear = button("C&lear", 80);
    BtnClearAll = button("Clear &All", 80);
    BtnMapColors = button("&Map Colors", 96);
    BtnLists = button("Li&sts...", 80);
    layout->addStretch(1);
    FListsMenu = new QMenu(this);
    FListsMenu->addAction(QStringLiteral("Load Fills from List..."), this, [this] { LoadFillsFromList(); });
    FListsMenu->addAction(QStringLiteral("Add Fills from List..."), this, [this] { AddFillsFromList(); });
    FListsMenu->addSeparator();
    FMiSave = FListsMenu->addAction(QStringLiteral("Save the Fills as List..."), this, [this] { SaveFillsAsList(); });
    FMiSaveAll = FListsMenu->addAction(QStringLiteral("Save All Features..."), this, [this] { SaveAllFeatures(); });
    connect(BtnFill, &QPushButton::clicked, this, [this] { FillSelected(); });
    connect(BtnClear, &QPushButton::clicked, this, [this] { ClearSelectedFills(); });
    connect(BtnClearAll, &QPushButton::clicked, this, [this] { ClearAllFills(); });
    connect(BtnMapColors, &QPushButton::clicked, this, [this] { GiveMapColors(); });
    // The save entries are set each time the menu opens, as fills may have come or gone since.
    // Saving the fills needs at least one fill; saving all features needs only a row.
    connect(BtnLists, &QPushButton::clicked, this, [this] {
        if (!FFills.Store || !FFills.ListFile)
            return;
        FMiSave->setEnabled(FFills.Store->Count() > 0);
        FMiSaveAll->setEnabled(!FRows.isEmpty());
        FListsMenu->popup(BtnLists->mapToGlobal(QPoint(0, BtnLists->height())));
    });
}

void TFormAreaList::ShowFillControls()
{
    // The fill controls stay built and are only hidden when the areas come without a store, so the
    // same window can show them again after a refresh.
    const bool fills = FFills.Store != nullptr;
    PanelFills->setVisible(fills);
    MiFillSep->setVisible(fills);
    MiFill->setVisible(fills);
    MiClear->setVisible(fills);
    // In a row layout the Lists button follows Clear All when Map Colors is hidden.
    BtnMapColors->setVisible(!FFills.MapColorColumn.isEmpty());
}

// Run after a command has changed the store: repaints the fill cells, then brings the count, the
// buttons and the caption up to date. The rows stay where they are.
void TFormAreaList::AfterFillChange()
{
    List->viewport()->update();
    UpdateCountAndButtons();
    UpdateCaption();
}

// ---------------------------------------------------------------------------
// Fills of the selected areas

void TFormAreaList::ListClicked(const QModelIndex& AIndex)
{
    // A click with Ctrl or Shift is meant to change the selection, so it must not open the colour
    // dialog.
    if (!FFills.Store || (QApplication::keyboardModifiers() & (Qt::ControlModifier | Qt::ShiftModifier)))
        return;
    const int area = AreaOfRow(AIndex.row());
    TColor ignored = 0;
    const QList<int> selected = SelectedAreas();
    // The click opens the dialog only on a cell that already has a fill and whose area is the
    // whole selection. With three rows selected, FillSelected would recolour all three, so this
    // test keeps a click from doing that.
    if (AIndex.column() == FFillColumn && AreaFill(area, ignored) && selected.size() == 1 && selected.first() == area)
        FillSelected();
}

void TFormAreaList::FillSelected()
{
    const QList<int> areas = SelectedAreas();
    if (!FFills.Store || areas.isEmpty())
        return;
    // The dialog starts from the fill of the first selected area, or from that area's map colour
    // when it has none. value() gives 0 when there is no map colour at that index.
    TColor color = 0;
    if (!AreaFill(areas.first(), color))
        color = FMapColors.value(areas.first());
    if (!ChooseColor(this, color))
        return;
    // The list of areas was taken before the dialog, and all of them get the one chosen colour
    // inside a single update of the store.
    FFills.Store->BeginUpdate();
    for (int area : areas)
        FFills.Store->SetFill(FIds[area], color);
    FFills.Store->EndUpdate();
    AfterFillChange();
}

void TFormAreaList::ClearSelectedFills()
{
    if (!FFills.Store)
        return;
    FFills.Store->BeginUpdate();
    for (int area : SelectedAreas())
        FFills.Store->Clear(FIds[area]);
    FFills.Store->EndUpdate();
    AfterFillChange();
}

void TFormAreaList::ClearAllFills()
{
    if (!FFills.Store || FFills.Store->Count() == 0)
        return;
    // The number in the question is the store's own count, since ClearAll empties the store and
    // not just the rows that the find box leaves visible.
    if (DialogMessageBox(this, QMessageBox::Question, windowTitle(),
                         Format(u"Take away all %d fills?", {FFills.Store->Count()}),
                         QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    FFills.Store->ClearAll();
    AfterFillChange();
}

void TFormAreaList::GiveMapColors()
{
    if (!FFills.Store || FFills.MapColorColumn.isEmpty())
        return;
    // The question comes only when there are fills to lose; an empty store is filled at once.
    if (FFills.Store->Count() > 0 &&
        DialogMessageBox(this, QMessageBox::Question, windowTitle(),
                         QStringLiteral("Give every feature its map color? The fills that there are will be replaced."),
                         QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // The old fills go first, so none is left for an id that is not in FIds. FMapColors is read
    // with the same index as FIds and needs an entry for each id.
    FFills.Store->BeginUpdate();
    FFills.Store->ClearAll();
    for (int a = 0; a < FIds.size(); ++a)
        FFills.Store->SetFill(FIds[a], FMapColors[a]);
    FFills.Store->EndUpdate();
    AfterFillChange();
}

// ---------------------------------------------------------------------------
// Fill lists

bool TFormAreaList::PickListFile(bool ASave, const QString& ATitle, const QString& AFileName, QString& APath)
{
    TFileDialogAsk ask;
    ask.Save = ASave;
    ask.Title = ATitle;
    ask.Filter = ListFilter;
    ask.DefaultSuffix = QStringLiteral("countrylist");
    // The dialog opens in the folder remembered by the list-file record, which the three load and
    // save commands share through this method.
    ask.Folder = FFills.ListFile ? FFills.ListFile->Folder() : QString();
    ask.FileName = AFileName;
    APath = AskForFile(this, ask);
    if (APath.isEmpty())
        return false;
    // The folder is remembered as soon as a file is chosen, even if reading or writing it then
    // fails. Cancelling leaves it as it was.
    if (FFills.ListFile)
        FFills.ListFile->SetFolder(QFileInfo(APath).absolutePath());
    return true;
}

// Reads into the caller's own store, so a file that fails halfway does not touch the user's fills.
// It reports its failures itself; callers just stop on false.
bool TFormAreaList::ReadFillList(const QString& APath, TCountryFillStore& ATarget)
{
    try {
        int noColor = 0;
        LoadCountryListFile(APath, FIds, FCodes, ATarget, noColor);
    } catch (const Exception& e) {
        DialogMessageBox(this, QMessageBox::Critical, windowTitle(),
                         Format(u"The list \"%s\" cannot be read: %s.", {APath, WithoutTrailingStops(e.Message())}));
        return false;
    }
    // A list without any colour counts as a failure, so loading one cannot replace the existing
    // fills with nothing.
    if (ATarget.Count() == 0) {
        DialogMessageBox(this, QMessageBox::Information, windowTitle(),
                         Format(u"The list \"%s\" has no feature with a fill color.", {APath}));
        return false;
    }
    return true;
}

// The callers check the store first, as it is dereferenced here. AAll is false for the fills alone
// and true for all features.
bool TFormAreaList::WriteFillList(const QString& APath, bool AAll)
{
    // The names come from FRows, which is in area order like FIds, and not from FShown, so sorting
    // and filtering do not change what is written.
    QStringList names;
    for (const QStringList& row : FRows)
        names << row[FNameColumn];
    try {
        SaveCountryListFile(APath, FIds, names, *FFills.Store, AAll);
    } catch (const Exception& e) {
        DialogMessageBox(this, QMessageBox::Critical, windowTitle(),
                         Format(u"The list \"%s\" cannot be saved: %s", {APath, e.Message()}));
        return false;
    }
    return true;
}

void TFormAreaList::LoadFillsFromList()
{
    QString path;
    if (!FFills.Store || !FFills.ListFile || !PickListFile(false, QStringLiteral("Load Fills from List"), QString(), path))
        return;
    TCountryFillStore list;
    if (!ReadFillList(path, list))
        return;
    // Asks only when something would be lost: there are fills, they differ from the last list read
    // or saved, and they differ from the new list. Loading a second list over an unchanged first
    // one therefore goes through without a question.
    if (FFills.Store->Count() > 0 && !ListSaved() && !SameFills(list, *FFills.Store) &&
        DialogMessageBox(this, QMessageBox::Question, windowTitle(),
                         Format(u"Replace the %d fills that there are with the %d fills of the list \"%s\"? The fills "
                                u"that there are are not in a list file.",
                                {FFills.Store->Count(), list.Count(), QFileInfo(path).fileName()}),
                         QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // The store, the snapshot and the file name change together, after every way of backing out.
    // ListSaved then finds the fills equal to the snapshot.
    FFills.Store->FromText(list.ToText());
    FSnapshot.Assign(list);
    FSnapshotValid = true;
    FFills.ListFile->SetFileName(path);
    AfterFillChange();
}

void TFormAreaList::AddFillsFromList()
{
    QString path;
    if (!FFills.Store || !FFills.ListFile || !PickListFile(false, QStringLiteral("Add Fills from List"), QString(), path))
        return;
    TCountryFillStore list;
    if (!ReadFillList(path, list))
        return;
    // Fills that the list does not mention stay. The snapshot and file name are left alone, so
    // ListSaved goes on comparing with the earlier list.
    FFills.Store->BeginUpdate();
    for (int i = 0; i < list.Count(); ++i)
        FFills.Store->SetFill(list.IdAt(i), list.ColorAt(i));
    FFills.Store->EndUpdate();
    AfterFillChange();
}

void TFormAreaList::SaveFillsAsList()
{
    if (!FFills.Store || !FFills.ListFile)
        return;
    // Proposes the name of the current list file, or the window's title when there is none yet.
    const QString proposed =
        FFills.ListFile->FileName().isEmpty() ? FTitle : QFileInfo(FFills.ListFile->FileName()).fileName();
    QString path;
    if (!PickListFile(true, QStringLiteral("Save the Fills as List"), proposed, path) || !WriteFillList(path, false))
        return;
    // Reached only after the file was written, so a failed save does not make the fills count as
    // saved. The fills themselves are unchanged, and only the caption needs an update.
    FSnapshot.Assign(*FFills.Store);
    FSnapshotValid = true;
    FFills.ListFile->SetFileName(path);
    UpdateCaption();
}

// Writes a separate file and leaves the snapshot and the current list's name as they are, so it
// does not make the fills count as saved.
void TFormAreaList::SaveAllFeatures()
{
    QString path;
    if (FFills.Store && FFills.ListFile &&
        PickListFile(true, QStringLiteral("Save All Features"), QStringLiteral("All ") + FTitle, path))
        WriteFillList(path, true);
}

// Rereads the current list file to learn what was last saved. FIds and FCodes must already hold
// the areas, since the file is read against them.
void TFormAreaList::ReadListSnapshot()
{
    FSnapshotValid = false;
    FSnapshot.ClearAll();
    if (!FFills.Store || !FFills.ListFile || FFills.ListFile->FileName().isEmpty())
        return;
    try {
        int noColor = 0;
        LoadCountryListFile(FFills.ListFile->FileName(), FIds, FCodes, FSnapshot, noColor);
        FSnapshotValid = true;
    } catch (const Exception&) {
        // A list that cannot be read is no error for the user here. Whatever was read before the
        // failure is dropped and the snapshot stays invalid, so ListSaved says false.
        FSnapshot.ClearAll();
    }
}

// True when a list file is named, its snapshot could be read, and the store holds the same fills.
// Changing a colour and then changing it back makes it true again.
bool TFormAreaList::ListSaved() const
{
    return FFills.ListFile && !FFills.ListFile->FileName().isEmpty() && FSnapshotValid && FFills.Store &&
           SameFills(*FFills.Store, FSnapshot);
}
