// The Layers pane's frame: the caption bar with its title and buttons, the
// intro text, the splitter between the tree and the pages, and the class
// entry points of the main window.
#include "FLayers.h"

#include "FLayersHost.h"

#include "foundation/UConfig.h"
#include "mapdata/ULayers.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDockWidget>
#include <QFontMetrics>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

QString TFormLayers::PendingSelectKey;

namespace {

const QString Section = QStringLiteral("Layers");

const char* const TitleHintDocked = "Drag to a side of the window to dock there, or onto the map to float";
const char* const TitleHintFloating = "Drag to the left or right edge of the main window to dock there";

// The title of the caption bar: the group picture and "Layers" in bold.
// Mouse presses go on to the dock widget, which moves the pane.
class TPaneTitle : public QWidget
{
public:
    explicit TPaneTitle(QWidget* AParent) : QWidget(AParent)
    {
        setObjectName(QStringLiteral("PaneTitle"));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        setMinimumWidth(0);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRect r = rect().adjusted(0, 0, 0, -2);
        const QPixmap picture = LayerTypeImage(7).pixmap(16, 16);
        painter.drawPixmap(6, r.top() + (r.height() - 16) / 2, picture);
        QFont bold = font();
        bold.setBold(true);
        painter.setFont(bold);
        painter.setPen(palette().color(QPalette::ButtonText));
        const QRect text = r.adjusted(6 + 16 + 6, 0, 0, 0);
        const QString caption =
            QFontMetrics(bold).elidedText(QStringLiteral("Layers"), Qt::ElideRight, std::max(0, text.width()));
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption);
    }
    void mousePressEvent(QMouseEvent* AEvent) override { AEvent->ignore(); }
    void mouseMoveEvent(QMouseEvent* AEvent) override { AEvent->ignore(); }
    void mouseReleaseEvent(QMouseEvent* AEvent) override { AEvent->ignore(); }
    void mouseDoubleClickEvent(QMouseEvent* AEvent) override { AEvent->ignore(); }
};

// The caption bar: 26 px high with a line at its bottom.
class TPaneCaption : public QWidget
{
public:
    explicit TPaneCaption(QWidget* AParent) : QWidget(AParent)
    {
        setObjectName(QStringLiteral("PaneCaption"));
        setFixedHeight(26);
        setMinimumWidth(0);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Window));
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(0, height() - 2, width(), height() - 2);
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(0, height() - 1, width(), height() - 1);
    }
    void mousePressEvent(QMouseEvent* AEvent) override { AEvent->ignore(); }
    void mouseMoveEvent(QMouseEvent* AEvent) override { AEvent->ignore(); }
    void mouseReleaseEvent(QMouseEvent* AEvent) override { AEvent->ignore(); }
    void mouseDoubleClickEvent(QMouseEvent* AEvent) override { AEvent->ignore(); }
};

} // namespace

// ---------------------------------------------------------------------------
// Class-level entry points

TFormLayers* TFormLayers::Instance()
{
    TLayersPaneHost* host = TLayersPaneHost::Current();
    return host ? host->Form() : nullptr;
}

void TFormLayers::ShowPane(QMainWindow* AOwner, TLayerRegistry* ARegistry, bool AShow)
{
    if (!TLayersPaneHost::Current())
    {
        if (!AShow || !AOwner)
            return;
        new TLayersPaneHost(AOwner, ARegistry);
    }
    TLayersPaneHost::Current()->ShowPane(AShow);
}

void TFormLayers::RestorePane(QMainWindow* AOwner, TLayerRegistry* ARegistry)
{
    if (Config && Config->ReadBool(Section, QStringLiteral("Pane"), false, false))
        ShowPane(AOwner, ARegistry, true);
}

bool TFormLayers::PaneShown()
{
    return TLayersPaneHost::Current() && TLayersPaneHost::Current()->Shown();
}

void TFormLayers::SelectLayer(const QString& AKey)
{
    if (AKey.isEmpty())
        return;
    TFormLayers* form = Instance();
    if (form && form->FRegistry)
        form->SelectKey(AKey);
    else
        PendingSelectKey = AKey;
}

void TFormLayers::KeepSelected(const QString& AKey)
{
    TFormLayers* form = Instance();
    if (!form || !form->FRegistry)
        return;
    form->FKeepKey = AKey;
    form->FKeepGroup.clear();
}

void TFormLayers::BeginLayersChange()
{
    TFormLayers* form = Instance();
    if (!form || !form->FRegistry)
        return;
    if (form->FChangeDepth++ == 0)
        form->RememberAndClear();
}

void TFormLayers::EndLayersChange()
{
    TFormLayers* form = Instance();
    if (!form || !form->FRegistry || form->FChangeDepth == 0)
        return;
    if (--form->FChangeDepth == 0)
        form->RebuildTree();
}

void TFormLayers::ReplaceRegistry(TLayerRegistry* ARegistry)
{
    TFormLayers* form = Instance();
    if (!form)
        return;
    form->FRegistry = ARegistry;
    form->FColorSignature.clear();
    form->FGridSignature.clear();
    form->RebuildTree();
}

// ---------------------------------------------------------------------------
// Creation

TFormLayers::TFormLayers(TLayerRegistry* ARegistry, QWidget* AParent) : QWidget(AParent), FRegistry(ARegistry)
{
    setObjectName(QStringLiteral("FormLayers"));
    QFont own(QStringLiteral("Segoe UI"));
    own.setPixelSize(11);
    setFont(own);
    BuildPaneChrome();
    FOrderMode = Config && Config->ReadBool(Section, QStringLiteral("PaneListByOrder"), false, false);
    UpdatePaneButtons();
    UpdateIntro();
    RebuildTree();
    if (!PendingSelectKey.isEmpty())
    {
        SelectKey(PendingSelectKey);
        PendingSelectKey.clear();
    }
}

TFormLayers::~TFormLayers()
{
    FTimerSync->stop();
    FTimerDrag->stop();
    FRegistry = nullptr;
}

QToolButton* TFormLayers::AddPaneButton(TPaneGlyph AGlyph, const QString& AHint, bool AToggle)
{
    auto* button = new QToolButton(FPaneCaption);
    button->setAutoRaise(true);
    button->setCheckable(AToggle);
    button->setFixedSize(23, 24);
    button->setIconSize(QSize(14, 14));
    button->setIcon(PaneGlyphIcon(AGlyph, palette().color(QPalette::ButtonText)));
    button->setToolTip(AHint);
    button->setFocusPolicy(Qt::NoFocus);
    FPaneCaption->layout()->addWidget(button);
    return button;
}

void TFormLayers::BuildPaneChrome()
{
    FPaneCaption = new TPaneCaption(this);
    auto* captionLayout = new QHBoxLayout(FPaneCaption);
    captionLayout->setContentsMargins(0, 1, 1, 3);
    captionLayout->setSpacing(2);
    FPaneTitle = new TPaneTitle(FPaneCaption);
    FPaneTitle->setToolTip(QString::fromUtf8(TitleHintDocked));
    captionLayout->addWidget(FPaneTitle, 1);
    FBtnPaneIntro = AddPaneButton(pgInfo, QStringLiteral("What the check boxes and the pictures mean"), true);
    FBtnPaneIntro->setObjectName(QStringLiteral("BtnPaneIntro"));
    FBtnPaneOrder = AddPaneButton(pgSort, QStringLiteral("List in drawing order (top row drawn first)"), true);
    FBtnPaneOrder->setObjectName(QStringLiteral("BtnPaneOrder"));
    FBtnPaneEdit = AddPaneButton(pgEdit, QStringLiteral("Edit the points of the selected layer"), false);
    FBtnPaneEdit->setObjectName(QStringLiteral("BtnPaneEdit"));
    FBtnPaneUnload = AddPaneButton(pgRemove, QStringLiteral("Unload: close the selected layer's file (Del)"), false);
    FBtnPaneUnload->setObjectName(QStringLiteral("BtnPaneUnload"));
    FBtnPaneDock = AddPaneButton(pgDockRight, QString(), false);
    FBtnPaneDock->setObjectName(QStringLiteral("BtnPaneDock"));
    FBtnPaneFloat = AddPaneButton(
        pgOpenInWindow, QStringLiteral("Float in a window of its own (or drag the caption onto the map)"), false);
    FBtnPaneFloat->setObjectName(QStringLiteral("BtnPaneFloat"));
    FBtnPaneClose = AddPaneButton(pgClose, QStringLiteral("Close the pane (View > Layers shows it)"), false);
    FBtnPaneClose->setObjectName(QStringLiteral("BtnPaneClose"));
    connect(FBtnPaneIntro, &QToolButton::clicked, this, [this]() { PaneIntroClick(); });
    connect(FBtnPaneOrder, &QToolButton::clicked, this, [this](bool AOn) { SetOrderMode(AOn); });
    connect(FBtnPaneEdit, &QToolButton::clicked, this, [this]() {
        if (FRegistry && SelectedLayer())
            FRegistry->EditPoints(SelectedLayer());
    });
    connect(FBtnPaneUnload, &QToolButton::clicked, this, [this]() { UnloadSelected(); });
    connect(FBtnPaneDock, &QToolButton::clicked, this, [this]() { PaneDockClick(); });
    connect(FBtnPaneFloat, &QToolButton::clicked, this, [this]() { PaneFloatClick(); });
    connect(FBtnPaneClose, &QToolButton::clicked, this, []() {
        if (TLayersPaneHost::Current())
            TLayersPaneHost::Current()->ShowPane(false);
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FLabelIntro = new QLabel(this);
    FLabelIntro->setObjectName(QStringLiteral("LabelIntro"));
    FLabelIntro->setWordWrap(true);
    FLabelIntro->setContentsMargins(6, 4, 6, 2);
    FLabelIntro->setVisible(Config && Config->ReadBool(Section, QStringLiteral("PaneIntro"), false, false));
    layout->addWidget(FLabelIntro);

    FPaneSplit = new QSplitter(Qt::Vertical, this);
    FPaneSplit->setObjectName(QStringLiteral("PaneSplit"));
    FPaneSplit->setChildrenCollapsible(false);
    FPaneSplit->setHandleWidth(5);
    FPaneTop = new QWidget(FPaneSplit);
    FPaneTop->setMinimumHeight(80);
    auto* topLayout = new QVBoxLayout(FPaneTop);
    topLayout->setContentsMargins(4, 4, 4, 0);
    topLayout->setSpacing(0);
    BuildTree();
    topLayout->addWidget(FTree, 1);
    FLabelCount = new QLabel(FPaneTop);
    FLabelCount->setObjectName(QStringLiteral("LabelCount"));
    FLabelCount->setContentsMargins(2, 3, 2, 2);
    topLayout->addWidget(FLabelCount);
    BuildPages();
    FPaneSplit->addWidget(FPaneTop);
    auto* pagesHolder = new QWidget(FPaneSplit);
    auto* pagesLayout = new QVBoxLayout(pagesHolder);
    pagesLayout->setContentsMargins(4, 0, 4, 4);
    pagesLayout->addWidget(FPages);
    FPaneSplit->addWidget(pagesHolder);
    FPaneSplit->setStretchFactor(0, 0);
    FPaneSplit->setStretchFactor(1, 1);
    layout->addWidget(FPaneSplit, 1);
    FPaneTreeWant = std::max(80, Config ? Config->ReadInt(Section, QStringLiteral("PaneTreeHeight"), 420, false) : 420);
    connect(FPaneSplit, &QSplitter::splitterMoved, this, [this]() { TreeSplitMoved(); });
    // The caption bar becomes the dock widget's title bar.
    FPaneCaption->hide();
}

// ---------------------------------------------------------------------------
// Buttons and intro

void TFormLayers::PlacementChanged(bool AFloating, bool ALeft)
{
    FFloating = AFloating;
    FLeft = ALeft;
    UpdatePaneButtons();
}

void TFormLayers::UpdatePaneButtons()
{
    if (!FBtnPaneOrder)
        return;
    FBtnPaneOrder->setChecked(FOrderMode);
    FBtnPaneIntro->setChecked(FLabelIntro->isVisibleTo(this));
    TLayer* layer = SelectedLayer();
    FBtnPaneUnload->setEnabled(FRegistry && layer && FRegistry->CanUnload(layer));
    FBtnPaneEdit->setVisible(FRegistry && FRegistry->EditPointsAvailable());
    FBtnPaneEdit->setEnabled(FRegistry && layer && FRegistry->CanEditPoints(layer));
    FBtnPaneFloat->setVisible(!FFloating);
    // The floating pane has no frame of its own to close it by.
    FBtnPaneClose->setVisible(true);
    const bool dockLeftGlyph = FFloating ? FLeft : !FLeft;
    FBtnPaneDock->setIcon(PaneGlyphIcon(dockLeftGlyph ? pgDockLeft : pgDockRight,
                                        palette().color(QPalette::ButtonText)));
    if (!FFloating)
        FBtnPaneDock->setToolTip(FLeft ? QStringLiteral("Dock on the right (or drag the caption there)")
                                       : QStringLiteral("Dock on the left (or drag the caption there)"));
    else
        FBtnPaneDock->setToolTip(FLeft ? QStringLiteral("Dock on the left (or drag the window to the left edge)")
                                       : QStringLiteral("Dock on the right (or drag the window to the right edge)"));
    FPaneTitle->setToolTip(QString::fromUtf8(FFloating ? TitleHintFloating : TitleHintDocked));
    FPaneTitle->update();
}

void TFormLayers::PaneDockClick()
{
    TLayersPaneHost* host = TLayersPaneHost::Current();
    if (host)
        host->DockLater(host->Floating() ? host->DockedLeft() : !host->DockedLeft());
}

void TFormLayers::PaneFloatClick()
{
    if (TLayersPaneHost* host = TLayersPaneHost::Current())
        host->FloatLater();
}

void TFormLayers::PaneIntroClick()
{
    FLabelIntro->setVisible(FBtnPaneIntro->isChecked());
    if (Config)
        Config->WriteBool(Section, QStringLiteral("PaneIntro"), FBtnPaneIntro->isChecked());
    PaneResize();
}

void TFormLayers::UpdateIntro()
{
    FLabelIntro->setText(
        FOrderMode
            ? QStringLiteral(
                  "The layers in the order the map draws them: the top row is drawn first, underneath, and each layer "
                  "is drawn over the ones above it in the list. Where two layers are drawn with a depth test (most "
                  "symbols are), the one that is higher above the globe wins where they overlap.")
            : QStringLiteral(
                  "Everything the map draws is a layer. Check a layer to show it. These are the same switches as the "
                  "View menu items and the toolbar buttons, and the setting is remembered. Two stacked sheets: a "
                  "group of layers, which has more rows below it. An orange icon with a page in its corner: the layer "
                  "of a file you opened (Unload, or the Delete key, closes the file). A coastline data set has lines "
                  "with a chip in the corner when it is built into the program, and lines with a page in the corner "
                  "when it is a data file. A page with a red cross, its name in red: a layer whose file could not be "
                  "read (its Info tab says why, and how to remove it)."));
    FitIntroHeight();
}

void TFormLayers::FitIntroHeight()
{
    // A word-wrapped label in a layout takes the height its text needs.
    FLabelIntro->updateGeometry();
}

void TFormLayers::TreeSplitMoved()
{
    FPaneTreeWant = FPaneTop->height();
    if (Config)
        Config->WriteInt(Section, QStringLiteral("PaneTreeHeight"), FPaneTop->height());
}

void TFormLayers::PaneResize()
{
    FitIntroHeight();
    const int available = FPaneSplit->height() - FPaneSplit->handleWidth() - 140;
    const int tree = std::max(80, std::min(FPaneTreeWant, available));
    const int total = std::max(FPaneSplit->height() - FPaneSplit->handleWidth(), tree);
    const QSignalBlocker blocker(FPaneSplit);
    FPaneSplit->setSizes({tree, total - tree});
}

void TFormLayers::resizeEvent(QResizeEvent* AEvent)
{
    QWidget::resizeEvent(AEvent);
    PaneResize();
}

void TFormLayers::showEvent(QShowEvent* AEvent)
{
    QWidget::showEvent(AEvent);
    if (!FTimerSync->isActive())
        FTimerSync->start();
    PaneResize();
}

void TFormLayers::hideEvent(QHideEvent* AEvent)
{
    EndLayerDrag(false);
    QWidget::hideEvent(AEvent);
}
