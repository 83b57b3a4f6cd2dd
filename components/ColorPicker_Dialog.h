#pragma once
// The colour picker dialog: a hue ring with its square, three or four channel
// rows for one of three models (HSV, HSL, RGB) plus opacity, a web-colour box,
// standard and recent swatches, OK and Cancel; the component that wraps it and
// the routines through which the program's windows pick colours.
#include "components/ColorPicker_Controls.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TColorPickerDialog : public QDialog
{
public:
    explicit TColorPickerDialog(QWidget* AOwner = nullptr);
    ~TColorPickerDialog() override;

    // Builds the dialog through its replaceable steps. Called once, right
    // after construction, so that a descendant's steps take part. Sizes are
    // logical pixels, which Qt scales to the screen: a change of screen
    // density needs no new arrangement.
    void CreateFor(QWidget* AOwner, const QString& ATitle, TAlphaColor AInitial, const QStringList& ARecent,
                   bool AShowAlpha);

    TAlphaColor Color() const { return FState.Color(); }
    void SetColor(TAlphaColor AColor);
    const TColorState& State() const { return FState; }
    int Mode() const;
    void ShowMode(int AIndex);
    TColorWheel* Wheel() const { return FWheel; }
    TColorTabs* Tabs() const { return FTabs; }
    TColorBar* Bar(int AIndex) const { return FBars[AIndex]; }
    QLineEdit* NumberBox(int AIndex) const { return FNumbers[AIndex]; }
    TNumberRoom* NumberRoom(int AIndex) const { return FRooms[AIndex]; }
    QLineEdit* OpacityBox() const { return FOpacity; }
    QLineEdit* Hex() const { return FHex; }
    QString HexText() const;
    QString OpacityText() const;
    QLabel* OpacityWords() const { return FOpacityWords; }
    QLabel* HexWords() const { return FHexWords; }
    TColorSwatches* Swatches() const { return FSwatches; }
    QLabel* StandardWords() const { return FStandardWords; }
    QLabel* RecentWords() const { return FRecentWords; }
    const QStringList& RecentColors() const { return FRecent; }
    QPushButton* OkButton() const { return FOk; }
    QPushButton* CancelButton() const { return FCancel; }
    bool ShowAlpha() const { return FShowAlpha; }
    const TColorPickerLook& Look() const { return FLook; }
    void SetLook(const TColorPickerLook& ALook);

    static QString NumberOf(TColorChannel AChannel, double AAmount);
    static bool TryPartOf(TColorChannel AChannel, const QString& AText, double& AAmount);

    void ArrangeControls();
    void ApplyLook();

protected:
    // The replaceable steps, in this order.
    virtual void InitForm(QWidget* AOwner, const QString& ATitle);
    virtual TColorPickerLook DefaultLook();
    virtual void UpdateFontSize();
    virtual QLineEdit* MakeEdit(const QString& AHint);
    virtual QLineEdit* MakeNumberEdit(QWidget* AParent);
    virtual QLabel* MakeLabel(const QString& ACaption);
    virtual QPushButton* MakeButton(const QString& ACaption, DialogCode AModalResult);
    virtual QString EditText(QLineEdit* AEdit);
    virtual void SetEditText(QLineEdit* AEdit, const QString& AText);
    virtual void SetControlHint(QWidget* AControl, const QString& AHint);
    virtual void SetEditChange(QLineEdit* AEdit, std::function<void()> AHandler);
    virtual void StyleEdit(QWidget* AControl);
    virtual void StyleLabel(QLabel* ALabel);
    virtual QString HexHint();
    virtual double EditHeight();
    virtual double ButtonHeight();
    virtual void PlaceLabelLeftOf(QLabel* ALabel, double ARight, double ATop);
    virtual void PlaceLabelAt(QLabel* ALabel, double ALeft, double ATop);
    virtual double LabelWidth(QLabel* ALabel);
    virtual void CenterInRoom(QLineEdit* AEdit, QWidget* ARoom);
    virtual void PlaceButtons(double ATop, double ARight);
    virtual QString NumberText(TColorChannel AChannel, double AAmount);
    virtual bool TryNumberText(TColorChannel AChannel, const QString& AText, double& AAmount);
    virtual QString OpacityTextOf(quint8 AAlpha);
    virtual bool TryOpacityText(const QString& AText, quint8& AAlpha);
    virtual QString HexTextOf(TAlphaColor AColor);
    virtual bool TryHexText(const QString& AText, bool AFull, TAlphaColor& AColor);

    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void TakeState(const TColorState& AState, QObject* ASource);
    void ShowState();
    void NumberChange(int ARow);
    void OpacityChange();
    void HexChange();
    void EditExit(QLineEdit* AEdit);
    void OkClick();
    TAlphaColor Opaque(TAlphaColor AColor) const { return FShowAlpha ? AColor : AColor | 0xFF000000; }

    TColorState FState;
    TColorPickerLook FLook;
    bool FShowAlpha = true;
    TColorWheel* FWheel = nullptr;
    TColorTabs* FTabs = nullptr;
    TColorBar* FBars[4] = {};
    TNumberRoom* FRooms[4] = {};
    QLineEdit* FNumbers[4] = {};
    QLineEdit* FOpacity = nullptr;
    QLineEdit* FHex = nullptr;
    QLabel* FOpacityWords = nullptr;
    QLabel* FHexWords = nullptr;
    TColorSwatches* FSwatches = nullptr;
    QLabel* FStandardWords = nullptr;
    QLabel* FRecentWords = nullptr;
    QStringList FRecent;
    QPushButton* FOk = nullptr;
    QPushButton* FCancel = nullptr;
    bool FShowing = false;
    QObject* FTaking = nullptr;
};

// The colour dialog as a component: set its properties, Execute, read them.
class TCorvaneColorDialog
{
public:
    explicit TCorvaneColorDialog(QObject* AOwner = nullptr) : FOwner(AOwner) {}

    QString Title = QStringLiteral("Color");
    TAlphaColor AlphaColor = 0xFF000000;
    bool ShowAlpha = true;
    QStringList RecentColors;
    TColorPickerLook Look = DefaultColorPickerLook();

    // The colour as an opaque program colour.
    TColor Color() const { return AlphaColorToRGBColor(AlphaColor); }
    void SetColor(TColor AColor) { AlphaColor = ColorToAlphaColor(AColor); }

    // Shows the dialog modally; true when OK was chosen.
    bool Execute();

private:
    QObject* FOwner;
};

// Picks a colour with the shared recent list, which a confirmed pick updates
// (calling RecentColorsChanged).
bool ExecuteColorPicker(QObject* AOwner, const QString& ATitle, TAlphaColor& AColor, bool AShowAlpha);
// An opaque program colour.
bool PickColor(QObject* AOwner, const QString& ATitle, TColor& AColor);
// A picker colour with opacity; windows keep 0xAABBGGRR and convert with
// SwapRedBlue before and AlphaColorToColor after.
bool PickAlphaColor(QObject* AOwner, const QString& ATitle, TAlphaColor& AColor);
