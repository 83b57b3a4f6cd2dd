// The configuration store: a user file of any content loads (never raises),
// saves, and what it saved loads back to the same tree; the value texts.
#include "FuzzSupport.h"
#include "foundation/CorXML.h"
#include "foundation/UAppFolder.h"
#include "foundation/UConfig.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize)
{
    // The program folder lies in the target's own folder, as the user data
    // folder does (FuzzSupport).
    static const bool folders = [] {
        TConfig::SetProgramFolder(FuzzTempFile("program"));
        return true;
    }();
    (void)folders;
    const QByteArray input = FuzzInput(AData, ASize);
    const QString file = TConfig::UserConfigFileName(QString());
    QDir().mkpath(UserDataFolder());
    QFile::remove(file + QStringLiteral(".bad"));
    FuzzCheck(FuzzWriteFile(file, input), "the user file cannot be written");

    TConfig config;
    config.LoadUserConfig(QString());
    FuzzCheck(bool(config.Root()), "a load left no tree");
    config.SaveUserConfig();
    const QByteArray saved = TXMLGenerator::ToBytes(config.Root());
    TConfig again;
    again.LoadUserConfig(QString());
    FuzzCheck(again.Root() && TXMLGenerator::ToBytes(again.Root()) == saved,
              "a saved configuration reads back otherwise");

    // The typed value texts of whatever the input says.
    const QString text = QString::fromLatin1(input.left(256));
    bool flag = false;
    double number = 0;
    TConfig::TryConfigTextToBool(text, flag);
    if (TConfig::TryConfigTextToFloat(text, number)) {
        double back = 0;
        FuzzCheck(TConfig::TryConfigTextToFloat(TConfig::FloatToConfigText(number), back) && back == number,
                  "a Float option reads back otherwise");
    }
    TConfig::ConfigTextToLatLon(text, TLatLon());
    return 0;
}
