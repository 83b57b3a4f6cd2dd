#pragma once
// The database window "Database": the whole navigation database, one page
// per record kind (airports, VORs, NDBs, fixes, airways, FIRs), each an
// owner-data list that holds no rows of its own and asks the database for
// every cell. The user finds a record by typing the start of its ident,
// opens its property window, centres the map on it, switches FIRs on and
// off, looks an airport up on the web, adds a new airport, and opens or
// saves the database file through the main window. One window at most;
// closing it frees it and remembers its page.
#include "foundation/CorDOM.h"
#include "platform/UMessages.h"

#include <QMainWindow>
#include <QPointer>

#include <array>

class QAction;
class QLabel;
class QLineEdit;
class QTabWidget;
class TFlightInfoRegion;
class TVirtGrid;

class TFormDatabase : public TMessageReceiver<QMainWindow>
{
public:
    enum TPage { pgAirports, pgVORs, pgNDBs, pgFixes, pgAirways, pgFIRs, PageCount };

    explicit TFormDatabase(QWidget* AOwner = nullptr);
    ~TFormDatabase() override;

    // Makes the window once (owner AOwner), shows page ATabNo (negative: the
    // page it showed when it last closed) and brings it to the front.
    static TFormDatabase* CreateAndShow(QWidget* AOwner, int ATabNo);
    static TFormDatabase* Instance();

    LRESULT HandleMessage(unsigned Msg, WPARAM wParam, LPARAM lParam) override;

    TPage ActivePage() const;
    TVirtGrid* List(TPage APage) const { return FLists[APage]; }
    TVirtGrid* ActiveList() const { return FLists[ActivePage()]; }
    // The cell text of a row of a page.
    QString CellText(TPage APage, int ARow, int AColumn) const;
    QString StatusText() const;

    void LookupChange();
    // A key typed in a list (the character's text, Ctrl held): true when used.
    bool ListKeyPress(const QString& AText, int AKey, bool ACtrl);
    void CmdPropertiesExecute();
    void CmdCenterOnObjectExecute();
    void ToggleFIRVisible(int ARow);
    void SetAllFIRsVisible(bool AVisible);
    void MiDetailsClick();
    void CmdNewExecute();
    void CmdAirportNewExecute();
    // The address of the airport's details page from the template; empty
    // when the template is empty.
    static QString AirportDetailsAddress(const QString& ATemplate, const QString& AnID);

    QTabWidget* Pages = nullptr;
    QLineEdit* EdLookup = nullptr;
    QLabel* StatusPanel = nullptr;
    QAction* CmdOpen = nullptr;
    QAction* CmdSave = nullptr;
    QAction* CmdSaveAs = nullptr;
    QAction* CmdProperties = nullptr;
    QAction* CmdCenter = nullptr;
    QAction* CmdNew = nullptr;

protected:
    void showEvent(QShowEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    TVirtGrid* MakeList(TPage APage);
    void AddPopupMenu(TPage APage);
    void FormShow();
    void PagesChange();
    void RefreshStatus();
    int RecordCount(TPage APage) const;
    INodePtr Record(TPage APage, int ARow) const;
    TFlightInfoRegion* FIR(int ARow) const;

    std::array<TVirtGrid*, PageCount> FLists{};
};
