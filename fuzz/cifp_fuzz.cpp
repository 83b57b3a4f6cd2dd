// The FAA's CIFP: both passes over any lines (a CIFP header is put before
// them), then the legs read are saved as the database saves them and loaded
// back: the same legs, line for line.
#include <QBuffer>

#include "FuzzSupport.h"
#include "foundation/UAnsiCodePage.h"
#include "navimport/UCIFPReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize)
{
    QByteArray data = QByteArray("HDR01FAACIFP18      001P0132\r\n") + FuzzInput(AData, ASize);
    QBuffer input(&data);
    input.open(QIODevice::ReadOnly);
    TProcedureList read;
    TCIFPReport report;
    ReadPasses([&](const TCIFPLineProc& AOnLine) {
        input.seek(0);
        ReadCIFPLines(input, AOnLine);
    },
               read, nullptr, report);
    QStringList saved;
    read.SaveToStrings(saved);
    QByteArray bytes = StringToAnsi(saved.join(QStringLiteral("\r\n")));
    QBuffer stored(&bytes);
    stored.open(QIODevice::ReadOnly);
    TProcedureList loaded;
    loaded.LoadFromStream(&stored);
    QStringList again;
    loaded.SaveToStrings(again);
    FuzzCheck(loaded.Count() == read.Count(), "legs lost in a save and load");
    for (qsizetype i = 0; i < saved.size() && i < again.size(); ++i)
        if (saved[i] != again[i]) {
            std::fprintf(stderr, "saved:  %s\nloaded: %s\n", qPrintable(saved[i]), qPrintable(again[i]));
            break;
        }
    FuzzCheck(again == saved, "legs read back otherwise");
    FuzzCheck(loaded.Airports() == read.Airports(), "airports read back otherwise");
    return 0;
}
