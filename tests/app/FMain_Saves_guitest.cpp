// The main window when saving fails: a plan saved on a full disk, the
// settings that cannot be kept at the end, an unreadable configuration at the
// start, and a zoom out of range in the configuration.
#include "MainWindowTest.h"

#include "app/UMainPlans.h"
#include "common/FileSizeLimit.h"
#include "common/ModalWindow.h"
#include "dialogs/MMain.h"
#include "foundation/UConfig.h"
#include "mapdata/ULayers.h"

#include <QAction>
#include <QFile>
#include <QMessageBox>

namespace {

void WritePlan()
{
    Data->NewFlightPlan();
    Data->FlightPlanAddTo(QStringLiteral("Airport"), QStringLiteral("LSZH"), QString::fromUtf16(u"Zürich"),
                          QLocale().toString(47.4582), QLocale().toString(8.548));
    Data->FlightPlanAddTo(QStringLiteral("Airport"), QStringLiteral("LFSB"), QStringLiteral("Basel"),
                          QLocale().toString(47.59), QLocale().toString(7.5291));
}

// The text of the real message box that ACommand shows while the disk is full.
QString BoxOnAFullDisk(const std::function<void()>& ACommand)
{
    TFormMain::SetMessageBoxFunc(nullptr);
    QString text;
    testsupport::WithModal(
        [&] {
            testsupport::FileSizeLimit full(64);
            ACommand();
        },
        [&](QWidget* AModal) {
            if (auto* box = qobject_cast<QMessageBox*>(AModal))
                text = box->text();
        });
    return text;
}

} // namespace

// A plan saved over an existing file on a full disk, in both formats: the old
// file stays whole and the user sees why in a box.
TEST_F(MainWindowTest, APlanSavedOnAFullDiskKeepsTheOldFileAndSaysSo)
{
    Start();
    WritePlan();
    const QString folder = testsupport::TempFolder();
    for (const auto& [name, filter, command] :
         {std::tuple{"route.fplx", 1, "CmdPlanSave"}, std::tuple{"route.pln", 2, "CmdPlanSaveFlightSim"}}) {
        SCOPED_TRACE(name);
        const QString file = folder + u'/' + QString::fromLatin1(name);
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("<old plan that must survive/>");
        old.close();
        TMainPlans::SetPlanFileDialogFunc([&](QWidget*, bool, int, const QString&, const QString&) {
            return TMainPlans::TPlanFileChoice{file, filter};
        });
        const QString text = BoxOnAFullDisk([&] { Form->Command(QString::fromLatin1(command))->trigger(); });
        EXPECT_TRUE(text.startsWith(QStringLiteral("The flight plan could not be saved to \"") + file))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("File too large"))) << text.toStdString();
        EXPECT_EQ(testsupport::FileBytes(file), QByteArray("<old plan that must survive/>"));
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("halvex-save")),
                  QStringList());
    }
    TMainPlans::SetPlanFileDialogFunc(nullptr);
    Close();
}

// Settings that cannot be saved at the end (a full disk; a read-only folder
// loses the log line as well) are reported in a box before the program ends.
TEST_F(MainWindowTest, SettingsThatCannotBeSavedAtTheEndAreReported)
{
    WriteConfig(QString(), NoDatabaseNorShippedLayerFiles);
    const QString configFile = TConfig::UserConfigFileName(QString());
    const QByteArray before = testsupport::FileBytes(configFile);
    Start();
    const QString text = BoxOnAFullDisk([&] { Close(); });
    EXPECT_TRUE(text.startsWith(QStringLiteral("The settings of this session could not be saved, so they are not kept:")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(configFile)) << text.toStdString();
    EXPECT_EQ(testsupport::FileBytes(configFile), before) << "the old settings stay whole";
}

// An unreadable configuration is kept as ".bad", the user is told in one
// message naming it, and the start is a new user's: the shipped project with
// its day picture.
TEST_F(MainWindowTest, AnUnreadableConfigurationIsKeptAndAFreshStartFollows)
{
    const QString file = TConfig::UserConfigFileName(QString());
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile broken(file);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("<Config App=\"Halvex\"><Options Name=\"Global\"><Option Name=\"X\"></Options></Config>");
    broken.close();
    Start();
    const QString bad = file + QStringLiteral(".bad");
    EXPECT_EQ(Boxes.filter(bad).size(), 1) << Boxes.join(u'|').toStdString();
    EXPECT_TRUE(QFile::exists(bad));
    EXPECT_TRUE(Config->FromEmbeddedDefault());
    EXPECT_EQ(Form->MapCtrl()->MapTexture(), mtcDay);
    Close();
}

// A zoom that the control cannot show is brought into its range.
TEST_F(MainWindowTest, AnInitialZoomOutOfRangeIsClamped)
{
    for (const auto& [stored, shown] : {std::pair{2147483647, int(LayerZoomMax)}, std::pair{-2147483647, int(LayerZoomMin)},
                                        std::pair{7, 7}}) {
        WriteConfig(QStringLiteral("zoom"), [stored](TConfig& AConfig) {
            NoDatabaseNorShippedLayerFiles(AConfig);
            AConfig.WriteInt(QStringLiteral("Global"), QStringLiteral("InitialZoom"), stored);
        });
        Start(QStringLiteral("zoom"));
        EXPECT_EQ(Form->MapCtrl()->Zoom(), shown) << stored;
        Close();
    }
}
