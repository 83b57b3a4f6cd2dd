#pragma once
// What the fuzz targets share: the input as bytes, a check that stops the run
// with a message (libFuzzer keeps the input that caused it), the Qt
// application some readers need, a private temporary folder for readers that
// take a file name, and the map-data writer into memory.
#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

inline QByteArray FuzzInput(const std::uint8_t* AData, std::size_t ASize)
{
    return QByteArray(reinterpret_cast<const char*>(AData), qsizetype(ASize));
}

// A round trip that did not give back what went in is a finding like a crash.
inline void FuzzCheck(bool AOk, const char* AWhat)
{
    if (AOk)
        return;
    std::fprintf(stderr, "FUZZ CHECK FAILED: %s\n", AWhat);
    std::abort();
}

inline void FuzzInitApp()
{
    static int argc = 1;
    static char name[] = "halvex-fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
}

// A target of windows defines this to make the widget application itself
// (offscreen); the others get the core application of FuzzInitApp.
void FuzzInitWidgetApp() __attribute__((weak));

// A file of that name in a folder of this process, removed at its end.
inline QString FuzzTempFile(const char* AName)
{
    static QTemporaryDir folder;
    return folder.path() + QLatin1Char('/') + QString::fromLatin1(AName);
}

// Makes FuzzTempFile("data") the user data folder, with the program's log in
// it going nowhere; before anything asks for the folder.
void FuzzUseOwnUserFolder();

// Makes the default locale (the user's number format of the readers) one of
// four by ASelector: C, English (US), German and French.
void FuzzSetLocale(int ASelector);

// Writes the input to a file, replacing what it held.
bool FuzzWriteFile(const QString& AFileName, const QByteArray& ABytes);

struct TMapDataFile;
// The map-data file's bytes as the program writes them.
QByteArray FuzzMapDataBytes(const TMapDataFile& AData);

// Every target's LLVMFuzzerInitialize (in FuzzSupport.cpp) calls
// FuzzUseOwnUserFolder and makes the Qt application; a target that needs more
// sets it up on its first input.
