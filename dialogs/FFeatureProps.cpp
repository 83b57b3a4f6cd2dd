/*
 * Builds a dialog listing one feature's name and properties, with a button that hands its position
 * to a callback. ShowProperties makes the window as a local object and runs it modally, so it is
 * destroyed on return. The window holds its own copies of the properties and the callback.
 */
#include "FFeatureProps.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

std::function<void(TFormFeatureProps&)> TFormFeatureProps::OnShowHook;

TFormFeatureProps::TFormFeatureProps(QWidget* AOwner, const TFeatureProperties& AProps,
                                     const TCenterMapProc& ACenterMap)
    : TForm(AOwner), FProps(AProps), FCenterMap(ACenterMap)
{
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    resize(520, 400);
    setMinimumSize(320, 200);
    // A feature named "Lake" gives "Properties - Lake"; without a name the dash is left out too.
    setWindowTitle(FProps.Name.isEmpty() ? QStringLiteral("Properties") : QStringLiteral("Properties - ") + FProps.Name);

    List = new QTreeWidget(this);
    List->setRootIsDecorated(false);
    List->setAllColumnsShowFocus(true);
    List->setSelectionBehavior(QAbstractItemView::SelectRows);
    List->setEditTriggers(QAbstractItemView::NoEditTriggers);
    List->setHeaderLabels({QStringLiteral("Property"), QStringLiteral("Value")});
    List->header()->resizeSection(0, 160);
    List->header()->resizeSection(1, 320);
    // Item texts of a tree widget are never read as markup.
    auto add = [this](const QString& ACaption, const QString& AValue) {
        new QTreeWidgetItem(List, QStringList{ACaption, AValue});
    };
    // The name always takes the first row, even when empty; the other lines follow in the order
    // they were given.
    add(QStringLiteral("Name"), FProps.Name);
    for (const TFeatureProperty& line : FProps.Lines)
        add(line.Caption, line.Value);

    BtnCenter = new QPushButton(QStringLiteral("&Center Map on It"), this);
    BtnCenter->setFixedSize(130, 25);
    // Without this, Enter would press this button while it has the focus; now it goes to Close,
    // the default button.
    BtnCenter->setAutoDefault(false);
    // Both are needed: a position to go to and a callback to call. An empty callback must not be
    // invoked, and the click handler tests the same pair again.
    BtnCenter->setEnabled(FProps.HasPlace && FCenterMap);
    BtnClose = new QPushButton(QStringLiteral("Close"), this);
    BtnClose->setFixedSize(88, 25);
    BtnClose->setDefault(true);
    connect(BtnCenter, &QPushButton::clicked, this, [this] {
        if (FProps.HasPlace && FCenterMap)
            FCenterMap(FProps.Lat, FProps.Lon);
    });
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnCenter);
    buttons->addSpacing(10);
    buttons->addWidget(BtnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 8);
    layout->addWidget(List, 1);
    layout->addLayout(buttons);
}

void TFormFeatureProps::ShowProperties(QWidget* AOwner, const TFeatureProperties& AProps,
                                       const TCenterMapProc& ACenterMap)
{
    TFormFeatureProps window(AOwner, AProps, ACenterMap);
    // A set hook takes the place of exec(): it gets the finished window, which is never run and is
    // gone once the hook returns.
    if (OnShowHook) {
        OnShowHook(window);
        return;
    }
    window.exec();
}
