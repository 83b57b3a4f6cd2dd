/*
 * Edits a working copy of the configuration in a dialog with a section tree on the left and the
 * selected section's page beside it. LoadData makes the copy, and RebuildTree derives FTree and
 * FPages from it, by group or by type. A tree node leads to the page of the same Name, and
 * TreeChange stores the old page before showing the new one. The program's own Config changes only
 * on OK or Apply, which pass it the edited root and then notify the main window.
 */
#include "FOptions.h"

#include "UMainWindowServices.h"

#include "components/ColorPicker_Dialog.h"
#include "components/FolderDlg.h"
#include "components/PropertyGrid.h"
#include "components/VGrids.h"
#include "foundation/CorXML.h"
#include "foundation/UAppFolder.h"
#include "foundation/UConfig.h"
#include "foundation/UExceptions.h"
#include "platform/UMessages.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// The tree control hands nodes around as raw void pointers; this turns one back into an owning
// pointer. The pointer must have been stored as an INode*, as the static cast has nothing to
// check; null gives null.
INodePtr AsNode(void* ANode)
{
    auto* node = static_cast<INode*>(ANode);
    return node ? node->Instance()->shared_from_this() : INodePtr();
}

// The first child element of that name (case-sensitive).
INodePtr Child(const INodePtr& AParent, const char* AName)
{
    return AParent ? AParent->FindChild(QLatin1String(AName)) : INodePtr();
}

// ANode must not be null. A node without a Caption shows its Name, the attribute by which pages
// and options are found.
QString NodeCaption(const INodePtr& ANode)
{
    const QString caption = ANode->GetAttr(u"Caption");
    return caption.isEmpty() ? ANode->GetAttr(u"Name") : caption;
}

const char* const ConfigFilter = "Config files (*.config);;XML files (*.xml);;All files (*)";

} // namespace

// The index in the table is cast to the enum, so the names must stand in the order of
// TOptionType's values. The search ignores case and starts at 1: "color" matches entry 5, while
// "Unknown", an empty text or a misspelt one falls through to otUnknown.
TOptionType OptionTypeOf(const QString& AText)
{
    static const char* const names[] = {"Unknown", "Integer", "Float", "Boolean", "String",
                                        "Color",   "LatLon",  "File",  "Folder"};
    for (int i = 1; i < int(std::size(names)); ++i)
        if (AText.compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0)
            return TOptionType(i);
    return otUnknown;
}

// Throws instead of answering null, so a caller gets either a complete root or a reason. The
// cut-short test comes first, because a truncated file may still yield a root, and that must not
// pass as a whole configuration.
INodePtr ReadOptionsFile(const QString& AFileName)
{
    bool cutShort = false;
    INodePtr root = TXMLParser::LoadFromFile(AFileName, &cutShort);
    if (cutShort)
        throw Exception(QStringLiteral("the file ends inside an element."));
    if (!root)
        throw Exception(QStringLiteral("the file holds no elements."));
    return root;
}

TFormOptions::TFormOptions(QWidget* AOwner) : TFormBaseDialog(AOwner)
{
    setWindowTitle(QStringLiteral("Options"));
    setFont(QFont(QStringLiteral("Segoe UI")));
    // This member and the three after it hold the questions the dialog puts to the user. An empty
    // text, or false from AskColor, means cancelled; AColor is written only after a choice.
    AskFileName = [this](const QString& AFolder, const QString& AFilter, const QString& ASuffix, bool ASave) {
        QFileDialog dialog(this, QString(), AFolder, AFilter);
        dialog.setAcceptMode(ASave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(ASave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        dialog.setDefaultSuffix(ASuffix);
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().constFirst()
                                                                                       : QString();
    };
    AskColor = [this](unsigned& AColor) {
        TAlphaColor color = AColor;
        if (!PickAlphaColor(this, QStringLiteral("Color"), color))
            return false;
        AColor = color;
        return true;
    };
    AskFolder = [this](const QString& AFolder) {
        TBrowseFolderDialog dialog;
        dialog.Folder = AFolder;
        return dialog.Execute(this) ? dialog.Folder : QString();
    };
    AskOptionFile = [this](const QString& AFileName) {
        QFileDialog dialog(this, QString(), QFileInfo(AFileName).path());
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.selectFile(AFileName);
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().constFirst()
                                                                                       : QString();
    };

    Tree = new TVirtTree(this);
    Tree->SetIndentPixels(15);
    Tree->SetRowHeight(18);
    QFont treeFont = font();
    treeFont.setPixelSize(13);
    Tree->setFont(treeFont);
    Tree->Columns().Add().SetCaption(QStringLiteral("Section"));
    Tree->Columns().Items(0).SetWidth(240);
    Tree->Loaded();
    Tree->OnQueryNodeChildCount = [](TBaseVirtTree&, void* ANode, int& ACount) {
        ACount = ANode ? static_cast<INode*>(ANode)->GetNodeList()->GetCount() : 0;
    };
    Tree->OnQueryNodeChild = [](TBaseVirtTree&, void* ANode, int AIndex, void*& AChild) {
        AChild = ANode ? static_cast<INode*>(ANode)->GetNodeList()->GetItem(AIndex).get() : nullptr;
    };
    Tree->OnQueryNodeLevel = [](TBaseVirtTree&, void* ANode, int& ALevel) {
        bool ok = false;
        ALevel = ANode ? static_cast<INode*>(ANode)->GetAttr(u"Level").toInt(&ok) : 0;
        if (!ok)
            ALevel = 0;
    };
    Tree->OnSetNodeLevel = [](TBaseVirtTree&, void* ANode, int ALevel) {
        if (ANode)
            static_cast<INode*>(ANode)->SetAttr(u"Level", QString::number(ALevel));
    };
    Tree->OnQueryNodeExpanded = [](TBaseVirtTree&, void* ANode, bool& AExpanded) {
        bool value = false;
        AExpanded = ANode && TConfig::TryConfigTextToBool(static_cast<INode*>(ANode)->GetAttr(u"Expanded"), value) && value;
    };
    // The state is kept as an attribute of the node. In the view by group those nodes belong to
    // FConfig, so Save As writes it along with the options.
    Tree->OnSetNodeExpanded = [](TBaseVirtTree&, void* ANode, bool AExpanded) {
        if (ANode)
            static_cast<INode*>(ANode)->SetAttr(u"Expanded", TConfig::BoolToConfigText(AExpanded));
    };
    Tree->OnQueryItem = [this](int ARow, int) -> QString {
        const INodePtr node = AsNode(Tree->ExposedNode(ARow));
        return node ? NodeCaption(node) : QString();
    };
    Tree->OnChange = [this](TBaseVirtListBox&, int) { TreeChange(); };

    PnlHeader = new QWidget(this);
    PnlHeader->setAutoFillBackground(true);
    QPalette header = PnlHeader->palette();
    header.setColor(QPalette::Window, QColor(0xBF, 0xCD, 0xDB));
    PnlHeader->setPalette(header);
    LblPageCaption = new QLabel(PnlHeader);
    QFont captionFont = font();
    captionFont.setBold(true);
    captionFont.setPixelSize(19);
    LblPageCaption->setFont(captionFont);
    LblPageCaption->setAlignment(Qt::AlignCenter);
    LblPageNote = new QLabel(PnlHeader);
    QFont noteFont = font();
    noteFont.setPixelSize(13);
    LblPageNote->setFont(noteFont);
    LblPageNote->setAlignment(Qt::AlignCenter);
    LblPageNote->setWordWrap(true);
    LblPageNote->setTextFormat(Qt::PlainText);
    LblPageNote->hide();
    auto* headerLayout = new QVBoxLayout(PnlHeader);
    headerLayout->setContentsMargins(4, 3, 4, 3);
    headerLayout->addWidget(LblPageCaption);
    headerLayout->addWidget(LblPageNote);

    Grid = new TPropertyGrid(this);
    Grid->SetDefaultRowHeight(18);
    Grid->SetDefaultNameColWidth(220);
    Grid->SetNameAlignment(taRightJustify);
    Grid->SetNameColOffset(3);
    EdText = new QTextEdit(this);
    EdText->setReadOnly(true);
    EdText->setFrameShape(QFrame::NoFrame);
    EdText->setAcceptRichText(false);
    QFont textFont = font();
    textFont.setBold(true);
    textFont.setPixelSize(15);
    EdText->setFont(textFont);
    EdText->hide();
    // Grid and EdText share the area under the header, and only one shows at a time: the grid for
    // pages of options, the read-only text for the others.
    auto* centre = new QWidget(this);
    auto* centreLayout = new QVBoxLayout(centre);
    centreLayout->setContentsMargins(0, 0, 0, 0);
    centreLayout->setSpacing(0);
    centreLayout->addWidget(PnlHeader);
    centreLayout->addWidget(Grid, 1);
    centreLayout->addWidget(EdText, 1);
    auto* splitter = new QSplitter(this);
    splitter->addWidget(Tree);
    splitter->addWidget(centre);
    splitter->setSizes({190, 450});

    auto group = [this](std::initializer_list<QWidget*> AWidgets) {
        auto* box = new QGroupBox(this);
        auto* layout = new QVBoxLayout(box);
        for (QWidget* w : AWidgets)
            layout->addWidget(w);
        return box;
    };
    auto button = [this](const char* ACaption) { return new QPushButton(QString::fromLatin1(ACaption), this); };
    BtnOK = button("OK");
    BtnOK->setDefault(true);
    BtnCancel = button("Cancel");
    BtnApply = button("Apply");
    BtnReload = button("Reload...");
    BtnLoad = button("Load...");
    BtnSave = button("Save As...");
    BtnImportColors = button("Import Colors...");
    BtnExportColors = button("Export Colors...");
    SetButtonModalResult(BtnOK, mrOk);
    SetButtonModalResult(BtnCancel, mrCancel);
    SelByGroup = new QRadioButton(QStringLiteral("By Group"), this);
    SelByType = new QRadioButton(QStringLiteral("By Type"), this);
    SelByGroup->setChecked(true);
    auto* showBy = new QGroupBox(QStringLiteral("  Show  "), this);
    auto* showByLayout = new QVBoxLayout(showBy);
    showByLayout->addWidget(SelByGroup);
    showByLayout->addWidget(SelByType);
    auto* right = new QVBoxLayout;
    right->addWidget(group({BtnOK, BtnCancel, BtnApply}));
    right->addWidget(group({BtnReload, BtnLoad, BtnSave}));
    right->addWidget(group({BtnImportColors, BtnExportColors}));
    right->addWidget(showBy);
    right->addStretch();

    StatBar = new QLabel(this);
    StatBar->setFrameShape(QFrame::StyledPanel);
    StatBar->setFixedWidth(255);
    auto* top = new QHBoxLayout;
    top->addWidget(splitter, 1);
    top->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(StatBar);
    resize(778, 498);

    OnClick(BtnOK, [this] { BtnOKClick(); });
    OnClick(BtnApply, [this] { BtnApplyClick(); });
    OnClick(BtnReload, [this] { BtnReloadClick(); });
    OnClick(BtnLoad, [this] { BtnLoadClick(); });
    OnClick(BtnSave, [this] { BtnSaveClick(); });
    OnClick(BtnImportColors, [this] { BtnImportColorsClick(); });
    OnClick(BtnExportColors, [this] { BtnExportColorsClick(); });
    // The clicked signal is used because setChecked does not emit it: SelShowByClick can set the
    // buttons without being called again.
    connect(SelByGroup, &QRadioButton::clicked, this, [this] { SelShowByClick(0); });
    connect(SelByType, &QRadioButton::clicked, this, [this] { SelShowByClick(1); });
    InstallRowHandlers();
}

TFormOptions::~TFormOptions() = default;

// LoadData leaves the tree control alone, so the tree is filled here, each time the dialog is
// shown.
void TFormOptions::showEvent(QShowEvent* AEvent)
{
    TFormBaseDialog::showEvent(AEvent);
    RebuildTree();
}

// The dialog edits a clone, so the configuration passed in keeps its values while pages are
// changed. Null gives an empty Config element. FOptions and FPage refer to nodes of the earlier
// load, so both are renewed with the root; a kept FPage would let a later StorePage work on a page
// that is no longer in use. A visible dialog needs RebuildTree afterwards.
void TFormOptions::LoadData(const INodePtr& AConfig)
{
    FConfig = std::make_unique<TConfig>();
    FConfig->SetRoot(AConfig ? AConfig->Clone(true) : NewNode(QStringLiteral("Config"), ntElement));
    FOptions = Child(FConfig->Root(), "Options");
    FPage.reset();
}

INodePtr TFormOptions::GlobalSection() const
{
    const INodePtr root = FConfig ? FConfig->Root() : INodePtr();
    return root ? root->GetNodeList()->FindByAttr(u"Name", u"Global", false) : INodePtr();
}

INodePtr TFormOptions::FindOption(const QString& AName) const
{
    return FOptions ? FOptions->GetNodeList()->FindByAttr(u"Name", AName, false) : INodePtr();
}

QString TFormOptions::FolderOption(const char* AName)
{
    return FConfig->ReadString(QStringLiteral("Global"), QLatin1String(AName),
                               QLatin1String(AName) == QLatin1String("FolderConfig") ? UserDataFolder() : QString(),
                               true);
}

void TFormOptions::RebuildTree()
{
    if (SelByType->isChecked())
        BuildTreeByType();
    else
        BuildTreeByGroup();
}

// Shows FTree, which the caller has set along with FPages. FTree is what owns the nodes, since the
// tree control is given only a raw pointer. The first row is selected and its page shown by a
// direct call to TreeChange.
void TFormOptions::FillTree()
{
    // Filling clears the selection, which clears the page without storing it.
    FPage.reset();
    ClearPage();
    Tree->Clear();
    Tree->Populate(FTree.get(), false, false);
    Tree->ExpandAllNodes();
    if (Tree->NumRows() > 0) {
        Tree->SetItemIndex(0);
        TreeChange();
    }
}

void TFormOptions::BuildTreeByGroup()
{
    const INodePtr tree = FConfig ? Child(FConfig->Root(), "Tree") : INodePtr();
    if (!tree)
        return;
    // Tree and Pages are used in place, not copied, so what the view writes into their nodes lands
    // in FConfig.
    FTree = tree;
    FPages = Child(FConfig->Root(), "Pages");
    FillTree();
}

// Derives both tree and pages from the Global section: one tree node and one page per type, each
// page listing its options by Name. With A of type Color, B without a type and C of type Color,
// the page Color lists A and C, and the page Unknown lists B. The elements are new and not part of
// FConfig, so this grouping is not saved.
void TFormOptions::BuildTreeByType()
{
    const INodePtr global = GlobalSection();
    FPages = NewNode(QStringLiteral("Pages"), ntElement);
    const INodePtr byType = NewNode(QStringLiteral("TreeByType"), ntElement);
    if (global) {
        const INodeCollectionPtr options = global->GetNodeList();
        for (int i = 0; i < options->GetCount(); ++i) {
            const INodePtr option = options->GetItem(i);
            QString type = option->GetAttr(u"Type");
            if (type.isEmpty())
                type = QStringLiteral("Unknown");
            INodePtr page;
            if (!byType->GetNodeList()->FindByAttr(u"Name", type, false)) {
                byType->GetNodeList()->AddNew(QStringLiteral("Node"), ntElement)->SetAttr(u"Name", type);
                page = FPages->GetNodeList()->AddNew(QStringLiteral("Page"), ntElement);
                page->SetAttr(u"Name", type);
            } else {
                page = FPages->GetNodeList()->FindByAttr(u"Name", type, false);
            }
            page->GetNodeList()->AddNew(QStringLiteral("Node"), ntElement)->SetAttr(u"Name", option->GetAttr(u"Name"));
        }
    }
    // Only the tree is sorted; pages are looked up by name, so their order has no effect.
    byType->GetNodeList()->Sort([](const INodePtr& A, const INodePtr& B) {
        return A->GetAttr(u"Name").compare(B->GetAttr(u"Name"), Qt::CaseInsensitive);
    });
    FTree = byType;
    FillTree();
}

// The page is stored first, because rebuilding resets FPage and clears the grid, and edits still
// in the rows would be lost.
void TFormOptions::SelShowByClick(int AItem)
{
    StorePage();
    (AItem == 1 ? SelByType : SelByGroup)->setChecked(true);
    RebuildTree();
    TreeChange();
}

// Leaving a page follows a fixed order: StorePage while FPage and the grid still belong to the old
// page, then ClearPage, then the new FPage. Without a selected row nothing is stored. A node that
// has no page of its name leaves the page area blank.
void TFormOptions::TreeChange()
{
    const int row = Tree->ItemIndex();
    if (row < 0) {
        FPage.reset();
        ClearPage();
        return;
    }
    StorePage();
    ClearPage();
    const INodePtr node = AsNode(Tree->ExposedNode(row));
    const INodePtr page =
        node && FPages ? FPages->GetNodeList()->FindByAttr(u"Name", node->GetAttr(u"Name"), false) : INodePtr();
    FPage = page;
    if (page)
        ShowPage(page);
}

void TFormOptions::ClearPage()
{
    Grid->Clear();
    Grid->SetRowCount(0);
    EdText->clear();
    EdText->hide();
    Grid->show();
    LblPageCaption->clear();
    LblPageNote->hide();
}

void TFormOptions::ShowPage(const INodePtr& APage)
{
    FPage = APage;
    if (!APage || !FOptions)
        return;
    LblPageCaption->setText(NodeCaption(APage));
    const QString note = APage->GetAttr(u"Note");
    LblPageNote->setText(note);
    LblPageNote->setVisible(!note.isEmpty());
    // A page counts as a page of options unless its Options attribute reads as false: a missing or
    // unreadable value gives true. The other pages show their text in EdText.
    bool options = true;
    if (!TConfig::TryConfigTextToBool(APage->GetAttr(u"Options"), options))
        options = true;
    if (options) {
        EdText->hide();
        Grid->show();
        ShowRows(APage);
    } else {
        Grid->hide();
        EdText->setPlainText(APage->GetDeepText());
        // Set after the text, since the alignment applies to the paragraph that is there at the
        // time.
        EdText->setAlignment(Qt::AlignCenter);
        EdText->show();
    }
}

// Hands the edited root to the program's configuration before the main window is told, so the new
// values are in place when it reacts. The message is posted, so closing does not wait for the
// options to be applied, while Apply sends it and goes on once it has been handled.
void TFormOptions::BtnOKClick()
{
    StorePage();
    ::Config->SetRoot(FConfig->Root());
    PostMessage(MainWindowReceiver(), UM_APPLYNEWOPTIONS, 0, 0);
}

void TFormOptions::BtnApplyClick()
{
    StorePage();
    ::Config->SetRoot(FConfig->Root());
    SendMessage(MainWindowReceiver(), UM_APPLYNEWOPTIONS, 0, 0);
}

void TFormOptions::ShowFailure(const QString& AAction, const QString& AFileName, const QString& AReason)
{
    DialogMessageBox(this, QMessageBox::Critical, windowTitle(),
                     QStringLiteral("%1 \"%2\" failed: %3").arg(AAction, AFileName, AReason));
}

// The file is read completely before LoadData replaces anything, so a failure is reported and the
// current edits stay. On success they are discarded.
bool TFormOptions::LoadConfigFile(const QString& AFileName)
{
    INodePtr root;
    try {
        root = ReadOptionsFile(AFileName);
    } catch (const std::exception& E) {
        ShowFailure(QStringLiteral("Reading the configuration file"), AFileName, QString::fromUtf8(E.what()));
        return false;
    }
    LoadData(root);
    RebuildTree();
    return true;
}

// Asks first, as reloading drops edits not yet applied. The name comes from the program-wide
// Config, because the dialog's copy is built from a root alone.
void TFormOptions::BtnReloadClick()
{
    const QString fileName = ::Config ? ::Config->FileName() : QString();
    if (fileName.isEmpty() || !QFileInfo::exists(fileName)) {
        DialogMessageBox(this, QMessageBox::Information, windowTitle(),
                         QStringLiteral("There is no configuration file to reload yet: it is written when the "
                                        "program ends."));
        return;
    }
    if (DialogMessageBox(this, QMessageBox::Question, windowTitle(),
                         QStringLiteral("Reload config from %1?").arg(fileName),
                         QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    LoadConfigFile(fileName);
}

void TFormOptions::BtnLoadClick()
{
    const QString fileName =
        AskFileName(FolderOption("FolderConfig"), QString::fromLatin1(ConfigFilter), QStringLiteral("config"), false);
    if (fileName.isEmpty() || !LoadConfigFile(fileName))
        return;
    // Written after loading, since LoadData has put a new FConfig in place and a folder noted
    // earlier would have gone with the old one.
    FConfig->WriteString(QStringLiteral("Global"), QStringLiteral("FolderConfig"), QFileInfo(fileName).absolutePath());
}

void TFormOptions::BtnSaveClick()
{
    const QString fileName =
        AskFileName(FolderOption("FolderConfig"), QString::fromLatin1(ConfigFilter), QStringLiteral("config"), true);
    if (fileName.isEmpty())
        return;
    StorePage();
    try {
        TXMLGenerator::SaveToFile(FConfig->Root(), fileName);
    } catch (const std::exception& E) {
        ShowFailure(QStringLiteral("Writing the configuration file"), fileName, QString::fromUtf8(E.what()));
        return;
    }
    // Noted only after a successful save, so a failed one leaves the remembered folder alone; the
    // file just written still holds the previous folder.
    FConfig->WriteString(QStringLiteral("Global"), QStringLiteral("FolderConfig"), QFileInfo(fileName).absolutePath());
}
