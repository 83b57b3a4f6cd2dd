#pragma once
// "Tool/Link Properties": the editor of one "Tool" element of the
// configuration's "Tools" list (Caption, Command, Params, Folder, ShowCmd).
// OK writes the trimmed boxes into the element when caption and command are
// given; Invoke runs the tool as the boxes describe it, saved or not.
#include "components/FDlgBase.h"
#include "foundation/CorDOM.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

class TFormToolProps : public TFormBaseDialog
{
public:
    explicit TFormToolProps(QWidget* AOwner = nullptr);

    void AssignTool(const INodePtr& ANode);
    bool ValidateTool();
    void SaveTool();
    void BtnInvokeClick();

    INodePtr ToolNode;
    QLineEdit* EdCaption = nullptr;
    QLineEdit* EdCommand = nullptr;
    QLineEdit* EdParams = nullptr;
    QLineEdit* EdFolder = nullptr;
    QComboBox* LstWindow = nullptr;
    QToolButton* SpeedButton1 = nullptr; // browse for the folder
    QToolButton* SpeedButton2 = nullptr; // browse for the program
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;
    QPushButton* BtnInvoke = nullptr;
};
