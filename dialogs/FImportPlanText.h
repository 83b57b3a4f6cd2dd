#pragma once
// The modal window "Import RouteFinder Flight Plan Text": the user opens the
// route finder's page in the browser, copies the computed route page and
// pastes it here; the main window builds the plan from the lines after OK.
// The window holds the text only; it neither parses nor checks it.
#include "components/FDlgBase.h"

#include <QStringList>

class QPlainTextEdit;
class QPushButton;

// The route finder's page that the "RouteFinder" button opens: the option
// "Global" / "URLRouteFinder", this by default. Only http and https
// addresses are opened.
inline constexpr const char* DefaultRouteFinderURL = "https://routefinder.example/free/";

class TFormImportPlanText : public TFormBaseDialog
{
public:
    explicit TFormImportPlanText(QWidget* AOwner = nullptr);

    // The memo's lines.
    QStringList Lines() const;

    void CmdRouteFinderExecute();

    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* BtnRouteFinder = nullptr;
    QPushButton* BtnImport = nullptr;
    QPushButton* BtnCancel = nullptr;
};
