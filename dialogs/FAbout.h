#pragma once
// The About window: the product's logo, the version and build lines, the
// licence, the website and, when the notices file lies beside the
// executable, a link that opens it. Shown modally and freed each time.
//
// The logo is the largest lockup picture (":/res/LOCKUP" + height) that fits
// the logo's place in device pixels, so it is drawn unscaled at every screen
// density.
#include "components/FDlgBase.h"

#include <QString>

class QLabel;
class QTextEdit;

// What the window shows that comes from the program and the build.
struct TAboutTexts
{
    QString Version;   // the version block's "FileVersion"
    QString Build;     // BuildVersionText, a blank and BitnessText
    QString Copyright; // CopyrightText
    QString Website;   // the maker's website
    bool HasNotices = false; // the notices file is there

    // The running program's texts.
    static TAboutTexts FromProgram();
};

// The maker's website as built in: the default of the configuration's
// [Global] "Website".
extern const char* const HalvexWebsite;
// The maker's website: [Global] "Website" (added with the built-in address
// when missing), the built-in address without a configuration. The About
// window, the Help menu and the download page of a new version all take it
// from here.
QString HalvexWebsiteAddress();

class TFormAbout : public TFormBaseDialog
{
public:
    explicit TFormAbout(QWidget* AOwner = nullptr, const TAboutTexts& ATexts = TAboutTexts::FromProgram());

    // The command "About...": the window over AOwner, modal, then freed.
    static void Execute(QWidget* AOwner);

    // The lockup resource for a logo place of AHeight x AWidth device pixels:
    // for heights from AHeight down to half of it, the first picture that
    // exists and is not wider than AWidth; empty when none fits.
    static QString PickLogo(int AHeight, int AWidth);
    // The resource shown as the logo (after the window was shown).
    const QString& ShownLogo() const { return FShownLogo; }

    QLabel* Image2 = nullptr;
    QLabel* LblVersion = nullptr;
    QLabel* LblBuild = nullptr;
    QTextEdit* EdLicense = nullptr;
    QLabel* LblURL = nullptr;
    // Only when the notices file is there.
    QLabel* LnkNotices = nullptr;

private:
    void FormShow();

    QString FShownLogo;
};
