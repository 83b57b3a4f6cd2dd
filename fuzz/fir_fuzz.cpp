// FIR files: "firlist.dat" and "firdisplay.dat" texts of any content load
// (bad lines left out) and resolve or raise EFIRVectors. The input is split
// at its first NUL byte: the list before it, the vectors after it.
#include "FuzzSupport.h"
#include "navdb/UFlightInfoRegions.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize)
{
    QByteArray input = FuzzInput(AData, ASize);
    const qsizetype split = input.indexOf('\0');
    QByteArray list = split < 0 ? input : input.left(split);
    QByteArray vectors = split < 0 ? QByteArray() : input.mid(split + 1);
    TFlightInfoRegionList firs;
    QBuffer listStream(&list), vectorStream(&vectors);
    listStream.open(QIODevice::ReadOnly);
    vectorStream.open(QIODevice::ReadOnly);
    firs.LoadFIRList(listStream);
    firs.LoadVectorList(vectorStream);
    try {
        firs.Resolve();
    } catch (const EFIRVectors&) {
    }
    firs.Sort();
    if (firs.Count() > 0)
        firs.FindPartialByID(0, firs.GetFIR(0)->ICAO().left(1));
    return 0;
}
