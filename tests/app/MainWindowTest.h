#pragma once
// The main window under test: every test starts as a new user in a data
// folder of its own, with the data modules made, a splash shown, message
// boxes answered by the test and the splash's percentages recorded.
#include "app/FMain.h"

#include "common/TestSupport.h"
#include "dialogs/MMain.h"
#include "app/USplash.h"
#include "foundation/UAppFolder.h"
#include "foundation/UConfig.h"
#include "foundation/ULogger.h"
#include "mapdata/ULayerFiles.h"
#include "mapdata/UMapDataSets.h"
#include "navdb/UNavData.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every test starts as a new user in a data folder of its own.
        qputenv("XDG_DATA_HOME", QFile::encodeName(testsupport::TempFolder()));
        ResetAppFolders();
        Data = new TData;
        NavData = new TNavData;
        TFormMain::SetMessageBoxFunc([this](QWidget*, QMessageBox::Icon, const QString&, const QString& AText,
                                            QMessageBox::StandardButtons) {
            Boxes << AText;
            if (Answers.empty())
                return QMessageBox::Ok;
            const QMessageBox::StandardButton answer = Answers.front();
            Answers.erase(Answers.begin());
            return answer;
        });
        // No test reaches the web: the update check at start-up reads a
        // feed that is not there unless a test gives its own.
        TMainHelp::SetUpdateReaderFunc([](const QString&, const TAliveFlag&) -> TUpdateReader {
            return [](const QString&) -> QString { throw EHttpClientError(QStringLiteral("no web in the tests")); };
        });
        ShowSplash(QStringLiteral("Halvex"), QStringLiteral("Version"), QStringLiteral("Copyright"));
        SetSplashStatusObserver([this](const QString&, int APercent) {
            if (APercent >= 0)
                Percents << APercent;
        });
    }

    void TearDown() override
    {
        Form.reset();
        SetSplashStatusObserver(nullptr);
        CloseSplash();
        TFormMain::SetMessageBoxFunc(nullptr);
        TMainHelp::SetUpdateReaderFunc(nullptr);
        delete NavData;
        NavData = nullptr;
        delete Data;
        Data = nullptr;
    }

    // Writes the user configuration AName with the changes AEdit makes to
    // the default one, before the window reads it.
    static void WriteConfig(const QString& AName, const std::function<void(TConfig&)>& AEdit)
    {
        TConfig config;
        config.LoadUserConfig(AName);
        AEdit(config);
        config.SaveUserConfig();
    }

    // A configuration without the database and without the shipped layer
    // files (they count as added once already).
    static void NoDatabaseNorShippedLayerFiles(TConfig& AConfig)
    {
        AConfig.WriteBool(QStringLiteral("Global"), QStringLiteral("LoadNavData"), false);
        AConfig.WriteInt(QStringLiteral("LayerFiles"), QStringLiteral("Count"), 0);
        AConfig.WriteString(QStringLiteral("LayerFiles"), QStringLiteral("ShippedAdded"),
                            ShippedLayerFiles().join(u'|'));
    }

    // The default coastline data sets and, after them, one of AFile.
    static void WriteDataSetsWith(TConfig& AConfig, const QString& AFile)
    {
        TMapDataSets sets;
        sets.SetDefaults();
        sets.Add(std::make_unique<TMapDataSet>(AFile, 12, 100));
        AConfig.WriteInt(QStringLiteral("MapData"), QStringLiteral("DataSetCount"), sets.Count());
        for (int i = 0; i < sets.Count(); ++i)
            AConfig.WriteString(QStringLiteral("MapData"), QStringLiteral("DataSet%1").arg(i + 1), sets[i]->Encode());
    }

    // A database of one airport written as AName in the test's folder, so
    // that the loader has something to read and every start-up step is
    // taken; its path.
    static QString WriteOneAirportDatabase(const QString& AName)
    {
        const QString file = testsupport::TempFolder() + u'/' + AName;
        TNavData fixture;
        const INodePtr airport = NewNode(QStringLiteral("Airport"), ntElement);
        airport->SetAttr(u"ID", QStringLiteral("EDDF"));
        airport->SetAttr(u"Lat", QStringLiteral("50.033"));
        airport->SetAttr(u"Lon", QStringLiteral("8.570"));
        fixture.AddAirport(airport);
        fixture.SaveDatabase(file);
        return file;
    }

    // Writes ABytes as the file AName of the test's folder; its path.
    static QString WriteTestFile(const QString& AName, const QByteArray& ABytes)
    {
        const QString name = testsupport::TempFolder() + u'/' + AName;
        QFile file(name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
        file.write(ABytes);
        return name;
    }

    // Creates and shows the main window and waits until the start-up has ended.
    void Start(const QString& AName = QString())
    {
        Form = std::make_unique<TFormMain>(AName);
        Form->show();
        QElapsedTimer time;
        time.start();
        while (time.elapsed() < 60000 &&
               !(Form->MapCtrl() && !SplashActive() &&
                 (Form->NavDataReady() || !Form->NavLoadOptions().LoadNavData)))
            QTest::qWait(20);
        QTest::qWait(50);
    }

    void Close()
    {
        ASSERT_TRUE(Form->close());
        Form.reset();
    }

    static QStringList LogLines()
    {
        QFile file(LogFileName());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"));
    }

    // The index of the first line from AFrom on that holds AText; -1 when none.
    static int Find(const QStringList& ALines, const QString& AText, int AFrom = 0)
    {
        for (int i = AFrom; i < ALines.size(); ++i)
            if (ALines[i].contains(AText))
                return i;
        return -1;
    }

    // Whether APixel is AColor, give or take 40 in each channel: the plain
    // colours the painters' tests give the things they look for.
    static bool NearColor(QRgb APixel, QRgb AColor)
    {
        return std::abs(qRed(APixel) - qRed(AColor)) < 40 && std::abs(qGreen(APixel) - qGreen(AColor)) < 40 &&
               std::abs(qBlue(APixel) - qBlue(AColor)) < 40;
    }

    // How many pixels of AImage are near AColor.
    static int CountColor(const QImage& AImage, QRgb AColor)
    {
        int n = 0;
        for (int y = 0; y < AImage.height(); ++y)
            for (int x = 0; x < AImage.width(); ++x)
                n += NearColor(AImage.pixel(x, y), AColor);
        return n;
    }

    std::unique_ptr<TFormMain> Form;
    QStringList Boxes;
    std::vector<QMessageBox::StandardButton> Answers;
    QList<int> Percents;
};
