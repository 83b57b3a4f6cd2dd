/*
 * Builds the About dialog from a TAboutTexts record and shows it as a modal window. Execute makes
 * the form on the stack; the constructor's default argument has FromProgram collect the texts, and
 * the constructor lays them out once, with an extra row when a notices file was found. The logo is
 * settled in two steps: the constructor sets a fixed picture, then FormShow, reached through
 * OnShow, swaps in one that suits the screen's pixel ratio. HalvexWebsiteAddress needs no window
 * and depends on Config alone.
 */
#include "FAbout.h"

#include "UWebLinks.h"

#include "foundation/UConfig.h"
#include "foundation/USysUtils.h"

#include <QEnterEvent>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cmath>

// The lockup pictures are the splash screen's resource (resources/splash.qrc);
// registered here too, in code that reads them, so that the linker keeps
// them. Outside any namespace, as Q_INIT_RESOURCE requires.
static void InitLockupResources()
{
    Q_INIT_RESOURCE(splash);
}

const char* const HalvexWebsite = "https://www.corvane.example/halvex/";

QString HalvexWebsiteAddress()
{
    // The built-in address is returned in two cases: there is no configuration object, or the
    // stored value is empty after trimming. A value of three blanks therefore gives the built-in
    // address, not an empty link.
    const QString builtIn = QString::fromLatin1(HalvexWebsite);
    if (!Config)
        return builtIn;
    const QString address = Config->ReadString(QStringLiteral("Global"), QStringLiteral("Website"), builtIn, true).trimmed();
    return address.isEmpty() ? builtIn : address;
}

namespace {

// The logo's place in device-independent pixels. FormShow multiplies both by the pixel ratio, and
// the window's fixed width follows from the first: 454 + 40 = 494.
constexpr int LogoWidth = 454;
constexpr int LogoHeight = 82;
const QColor ValueColor(54, 95, 145);

// The licence, as lines of the window's layout: the lines of a paragraph are
// joined, an empty line starts a new paragraph.
const char16_t* const LicenseLines[] = {
    u"Halvex is free software under the MIT License: you may use, copy, ",
    u"change and pass it on, also for money, as long as the copyright and ",
    u"licence notice go with it.",
    u"",
    u"It comes without any warranty, without even the implied warranty of ",
    u"merchantability or fitness for a particular purpose. Do not use it ",
    u"for real navigation.",
    u"",
    u"The shipped navigation data come from OurAirports (public domain) ",
    u"and from the X-Plane-format files of FlightGear (GPL); coastlines and ",
    u"borders from Natural Earth (public domain).",
};

QString LicenseText()
{
    QString text;
    for (const char16_t* line : LicenseLines) {
        const QString l = QString::fromUtf16(line);
        // The pieces are joined with nothing between them, so a line that continues must end in
        // its own blank. An empty entry becomes two line breaks, which show as one blank line
        // between paragraphs.
        text += l.isEmpty() ? QStringLiteral("\n\n") : l;
    }
    return text;
}

// The website label: purple, a hand cursor, underlined under the mouse, and
// a click opens its address (web addresses only).
class TUrlLabel : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    void enterEvent(QEnterEvent* AEvent) override
    {
        SetUnderline(true);
        QLabel::enterEvent(AEvent);
    }
    void leaveEvent(QEvent* AEvent) override
    {
        SetUnderline(false);
        QLabel::leaveEvent(AEvent);
    }
    void mouseReleaseEvent(QMouseEvent* AEvent) override
    {
        QLabel::mouseReleaseEvent(AEvent);
        // The label's text is both what is shown and what is opened, so it must stay the bare
        // address; a friendlier caption would break the click.
        OpenWebAddress(text());
    }

private:
    void SetUnderline(bool AOn)
    {
        QFont f = font();
        f.setUnderline(AOn);
        setFont(f);
    }
};

QLabel* CaptionLabel(const QString& AText, QWidget* AParent)
{
    auto* label = new QLabel(AText, AParent);
    label->setAlignment(Qt::AlignRight | Qt::AlignBaseline);
    label->setFixedWidth(100);
    label->setStyleSheet(QStringLiteral("color: grey;"));
    return label;
}

QLabel* ValueLabel(QWidget* AParent, bool ABold)
{
    auto* label = new QLabel(AParent);
    label->setTextFormat(Qt::PlainText);
    QFont f = label->font();
    f.setPixelSize(15);
    f.setBold(ABold);
    label->setFont(f);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, ValueColor);
    label->setPalette(p);
    return label;
}

} // namespace

TAboutTexts TAboutTexts::FromProgram()
{
    TAboutTexts texts;
    texts.Version = ExeVersionInfo(QStringLiteral("FileVersion"));
    texts.Build = BuildVersionText() + u' ' + BitnessText();
    texts.Copyright = CopyrightText();
    texts.Website = HalvexWebsiteAddress();
    // Decided once, when the texts are gathered: a notices file that appears while the window is
    // open gets no row until the next opening.
    texts.HasNotices = !NoticesFileName().isEmpty();
    return texts;
}

TFormAbout::TFormAbout(QWidget* AOwner, const TAboutTexts& ATexts) : TFormBaseDialog(AOwner)
{
    // The pictures must be registered before the first ":/res/" path is read below. PickLogo
    // registers them again because it is static and can run without any form; repeating it is
    // harmless.
    InitLockupResources();
    setWindowTitle(QStringLiteral("About"));
    // CustomizeWindowHint drops the default title bar buttons, so the hints named here decide what
    // is shown. The flags are set before the window is shown, since setWindowFlags hides a visible
    // one.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(240, 240, 240));
    setPalette(palette);
    setFont(QFont(QStringLiteral("Segoe UI")));

    auto* box = new QGroupBox(this);
    Image2 = new QLabel(box);
    Image2->setFixedSize(LogoWidth, LogoHeight);
    Image2->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    FShownLogo = QStringLiteral(":/res/LOCKUP82");
    Image2->setPixmap(QPixmap(FShownLogo));

    LblVersion = ValueLabel(box, true);
    LblVersion->setText(ATexts.Version);
    LblBuild = ValueLabel(box, false);
    LblBuild->setText(ATexts.Build);
    EdLicense = new QTextEdit(box);
    EdLicense->setReadOnly(true);
    EdLicense->setFrameShape(QFrame::NoFrame);
    EdLicense->setFocusPolicy(Qt::NoFocus);
    EdLicense->setAcceptRichText(false);
    // The licence may be longer than the box at a larger font.
    EdLicense->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QPalette licensePalette = EdLicense->palette();
    licensePalette.setColor(QPalette::Base, QColor(240, 240, 240));
    EdLicense->setPalette(licensePalette);
    EdLicense->setFixedHeight(215);
    LblURL = new TUrlLabel(box);
    LblURL->setTextFormat(Qt::PlainText);
    LblURL->setText(ATexts.Website);
    LblURL->setCursor(Qt::PointingHandCursor);
    QFont urlFont = LblURL->font();
    urlFont.setPixelSize(15);
    LblURL->setFont(urlFont);
    QPalette urlPalette = LblURL->palette();
    urlPalette.setColor(QPalette::WindowText, QColor(128, 0, 128));
    LblURL->setPalette(urlPalette);

    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(10);
    grid->addWidget(Image2, 0, 0, 1, 2, Qt::AlignHCenter);
    grid->addWidget(CaptionLabel(QStringLiteral("Version:"), box), 1, 0, Qt::AlignBaseline);
    grid->addWidget(LblVersion, 1, 1, Qt::AlignBaseline);
    grid->addWidget(CaptionLabel(QStringLiteral("Build:"), box), 2, 0, Qt::AlignBaseline);
    grid->addWidget(LblBuild, 2, 1, Qt::AlignBaseline);
    grid->addWidget(EdLicense, 3, 1);
    // The first row after the licence. With the notices the website goes to row 5, without them to
    // row 4, so no empty row is left between.
    int row = 4;
    if (ATexts.HasNotices) {
        LnkNotices = new QLabel(box);
        LnkNotices->setTextFormat(Qt::RichText);
        LnkNotices->setWordWrap(true);
        LnkNotices->setText(QStringLiteral("It also uses other free software, each under its own license: see the "
                                           "<a href=\"notices\">third-party notices</a>."));
        // The href is a mere marker: a QLabel emits linkActivated, and opens nothing itself,
        // unless openExternalLinks is switched on.
        connect(LnkNotices, &QLabel::linkActivated, this, [] { OpenNoticesFile(); });
        grid->addWidget(LnkNotices, row++, 1);
    }
    grid->addWidget(CaptionLabel(QStringLiteral("Website:"), box), row, 0, Qt::AlignBaseline);
    grid->addWidget(LblURL, row, 1, Qt::AlignBaseline);
    grid->setColumnMinimumWidth(0, 100);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(ok);
    bottom->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addLayout(bottom);
    setFixedWidth(LogoWidth + 40);

    const QString copyright = ATexts.Copyright.isEmpty() ? QString() : ATexts.Copyright + QStringLiteral(". ");
    EdLicense->setPlainText(copyright + LicenseText());
    OnShow = [this] { FormShow(); };
}

void TFormAbout::Execute(QWidget* AOwner)
{
    TFormAbout form(AOwner);
    form.exec();
}

QString TFormAbout::PickLogo(int AHeight, int AWidth)
{
    InitLockupResources();
    // At a pixel ratio of 1.5 the place is 123 high and 681 wide, and the heights 123, 122 and so
    // on down to 61 are tried (123 / 2 in whole numbers). The h > 0 test matters for a height of 0
    // or 1, whose half is 0.
    for (int h = AHeight; h >= AHeight / 2 && h > 0; --h) {
        const QString name = QStringLiteral(":/res/LOCKUP%1").arg(h);
        if (!QFile::exists(name))
            continue;
        if (QImageReader(name).size().width() <= AWidth)
            return name;
    }
    return QString();
}

void TFormAbout::FormShow()
{
    const double ratio = devicePixelRatioF();
    const QString name = PickLogo(int(std::lround(LogoHeight * ratio)), int(std::lround(LogoWidth * ratio)));
    if (name.isEmpty())
        return; // the design-time picture stays
    QPixmap picture(name);
    // Without the ratio Qt would take each picture pixel as one logical pixel. At 1.5 a picture
    // 681 pixels wide then fills the 454 wide label exactly, where it would otherwise be cut off.
    picture.setDevicePixelRatio(ratio);
    Image2->setPixmap(picture);
    FShownLogo = name;
}
