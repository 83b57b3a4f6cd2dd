#pragma once
// The properties of one map feature (a point, line or area of a map-data
// layer): a modal two-column list of property and value, with a button that
// centres the map on the feature when it has a place.
#include "components/UDialogFont.h"
#include "mapdata/UAreaStyle.h"

#include <functional>

class QPushButton;
class QTreeWidget;

class TFormFeatureProps : public TForm
{
public:
    TFormFeatureProps(QWidget* AOwner, const TFeatureProperties& AProps, const TCenterMapProc& ACenterMap);

    // Shows the window modally over AOwner; it goes when it closes.
    static void ShowProperties(QWidget* AOwner, const TFeatureProperties& AProps, const TCenterMapProc& ACenterMap);
    // A test's look at the window before it runs (null: none).
    static std::function<void(TFormFeatureProps&)> OnShowHook;

    QPushButton* BtnCenter = nullptr;
    QPushButton* BtnClose = nullptr;
    QTreeWidget* List = nullptr;

private:
    TFeatureProperties FProps;
    TCenterMapProc FCenterMap;
};
