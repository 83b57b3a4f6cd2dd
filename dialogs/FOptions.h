#pragma once
// The options window "Options": edits a private deep copy of the whole
// configuration tree. The sections come from the configuration itself (its
// "Tree", "Pages" and first "Options" elements); the view "By Type" groups
// the options of "Global" by their Type. OK and Apply make the copy the live
// configuration's tree and tell the main window (UM_APPLYNEWOPTIONS 1046:
// posted on OK, sent on Apply); Cancel drops the copy. Reload, Load and
// Save As work on configuration files, Import and Export Colors on colour
// theme files (".color").
//
// The rows of a page, their editors and the colour themes are in
// FOptions_Rows.cpp.
#include "components/FDlgBase.h"
#include "foundation/CorDOM.h"
#include "foundation/UColor.h"

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QRadioButton;
class QTextEdit;
class TConfig;
class TPropertyGrid;
class TVirtTree;

// The option types, in this order.
enum TOptionType { otUnknown, otInteger, otFloat, otBoolean, otString, otColor, otLatLon, otFile, otFolder };
// The type whose name ("Integer", ...) equals AText without case; otUnknown.
TOptionType OptionTypeOf(const QString& AText);

// Parses a configuration or colour theme file; raises when it cannot be read,
// is no XML or ends inside an element.
INodePtr ReadOptionsFile(const QString& AFileName);

class TFormOptions : public TFormBaseDialog
{
public:
    explicit TFormOptions(QWidget* AOwner = nullptr);
    ~TFormOptions() override;

    // The window's configuration becomes a deep copy of AConfig.
    void LoadData(const INodePtr& AConfig);
    TConfig* Config() const { return FConfig.get(); }
    const INodePtr& Page() const { return FPage; }

    void RebuildTree();
    void BuildTreeByGroup();
    void BuildTreeByType();
    void SelShowByClick(int AItem);
    void TreeChange();
    void ShowPage(const INodePtr& APage);
    void ClearPage();
    // Writes the grid's values into the copy.
    void StorePage();

    void BtnOKClick();
    void BtnApplyClick();
    void BtnReloadClick();
    void BtnLoadClick();
    void BtnSaveClick();
    void BtnExportColorsClick();
    void BtnImportColorsClick();
    // Exports the colour options of "Global" to that file (a failed write
    // raises and leaves an existing file as it was).
    void ExportColors(const QString& AFileName);
    // Imports a theme: only existing "Global" options of type Color, from
    // values of eight hexadecimal digits; the number of entries left out.
    int ImportColors(const QString& AFileName);

    // The "..." of a row (colour picker, file or folder dialog).
    void GridEditButtonClick(int ARow);
    // The swatch colour of a row (0xAABBGGRR, opaque); false without one.
    bool SwatchColor(int ARow, TColor& AColor) const;
    QRect SwatchRect(int ARow) const;
    int SwatchRowAt(int X, int Y) const;

    // The dialogs the window asks the user through; tests answer instead.
    // A file name to open (ASave false) or save, "" when cancelled.
    std::function<QString(const QString& AFolder, const QString& AFilter, const QString& ADefaultSuffix, bool ASave)>
        AskFileName;
    // A colour 0xAARRGGBB (alpha 255 opaque); false when cancelled.
    std::function<bool(unsigned& AColor)> AskColor;
    // A folder starting at AFolder; "" when cancelled.
    std::function<QString(const QString& AFolder)> AskFolder;
    // A file to open for a File option, starting with AFileName.
    std::function<QString(const QString& AFileName)> AskOptionFile;

    TVirtTree* Tree = nullptr;
    QLabel* LblPageCaption = nullptr;
    QLabel* LblPageNote = nullptr;
    QWidget* PnlHeader = nullptr;
    TPropertyGrid* Grid = nullptr;
    QTextEdit* EdText = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;
    QPushButton* BtnApply = nullptr;
    QPushButton* BtnReload = nullptr;
    QPushButton* BtnLoad = nullptr;
    QPushButton* BtnSave = nullptr;
    QPushButton* BtnImportColors = nullptr;
    QPushButton* BtnExportColors = nullptr;
    QRadioButton* SelByGroup = nullptr;
    QRadioButton* SelByType = nullptr;
    QLabel* StatBar = nullptr;

protected:
    void showEvent(QShowEvent* AEvent) override;
    // The swatches' press and release on the grid.
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void FillTree();
    void InstallRowHandlers();
    void ShowRows(const INodePtr& APage);
    void ShowFailure(const QString& AAction, const QString& AFileName, const QString& AReason);
    // Parses a configuration file and makes it the copy; false (with a box)
    // when it cannot be read.
    bool LoadConfigFile(const QString& AFileName);
    INodePtr FindOption(const QString& AName) const;
    INodePtr GlobalSection() const;
    QString FolderOption(const char* AName);

    std::unique_ptr<TConfig> FConfig;
    INodePtr FTree;
    INodePtr FOptions;
    INodePtr FPages;
    INodePtr FPage;
    int FSwatchRow = -1;
};
