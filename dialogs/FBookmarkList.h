#pragma once
// "Bookmarks/Pins": the single modeless window over the main window's
// bookmark store, the user's bookmarks first, then the points of the
// current measurement. It makes, edits, deletes and centres on bookmarks,
// keeps measurement points as bookmarks, and loads and saves bookmark files.
// While it exists it is the store's list-change handler and refills itself on
// every change; closing hides it, Release frees it (before the store goes).
#include "components/UDialogFont.h"
#include "mapdata/UBookmarks.h"

#include <functional>

class QPushButton;
class QStatusBar;
class QTreeWidget;

// The new-bookmark command of the main window, given the dialog's owner.
using TBookmarkNewProc = std::function<void(QWidget* AOwner)>;

class TFormBookmarkList : public TForm
{
public:
    ~TFormBookmarkList() override;

    static TFormBookmarkList* ShowBookmarkList(QWidget* AOwner, TBookmarkStore* AStore,
                                               const TBookmarkCenterProc& ACenterMap, const TBookmarkNewProc& ANew);
    // Lets go of the store and frees the window, when there is one.
    static void Release();
    // The window, or null.
    static TFormBookmarkList* Instance();

    void Refill();
    void UpdateButtons();
    QList<int> SelectedRows() const;
    void SelectRows(const QList<int>& ARows);
    QString StatusText() const;

    // The buttons' work.
    void NewClick();
    void EditClick();
    void KeepClick();
    void DeleteClick();
    void DeleteAllClick();
    void CenterMapClick();
    void LoadClick();
    void SaveAsClick();

    QTreeWidget* ListBookmarks = nullptr;
    QPushButton* BtnNew = nullptr;
    QPushButton* BtnEdit = nullptr;
    QPushButton* BtnKeep = nullptr;
    QPushButton* BtnDelete = nullptr;
    QPushButton* BtnDeleteAll = nullptr;
    QPushButton* BtnCenterMap = nullptr;
    QPushButton* BtnLoad = nullptr;
    QPushButton* BtnSaveAs = nullptr;
    QPushButton* BtnClose = nullptr;
    QStatusBar* StatBar = nullptr;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;

private:
    explicit TFormBookmarkList(QWidget* AOwner);
    void Detach();
    int CurrentIndex() const;
    void EditIndex(int AIndex);
    void SetStatus(const QString& AText);

    TBookmarkStore* FStore = nullptr;
    TBookmarkCenterProc FCenterMap;
    TBookmarkNewProc FNew;
};

// Edits the bookmark at AIndex of AStore in the bookmark dialog, as the
// list's Edit and the map's bookmark command do: OK replaces it (a point of
// the measurement moves), Delete (user bookmarks only) deletes it after
// ABeforeDelete ran. Nothing for an index outside the store.
void EditStoreBookmark(QWidget* AOwner, TBookmarkStore& AStore, int AIndex,
                       const std::function<void()>& ABeforeDelete = nullptr);
// The name a bookmark file is saved under: APath, or APath +
// ".bookmarks.json" when it does not end in ".json" (any case).
QString BookmarkSaveName(const QString& APath);
// A comment as the list shows it: its first line and " ..." when it has
// more, carriage returns left out.
QString BookmarkListComment(const QString& AComment);
