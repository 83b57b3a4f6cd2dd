#pragma once
// A zip archive's members in order, read, changed and written back: how the
// tests play an editor that changed a file of ours.
#include "foundation/CorZip.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace testsupport {

using TMembers = std::vector<std::pair<QString, QByteArray>>;

inline TMembers ReadMembers(const QString& AFileName)
{
    IUnzipPtr zip = NewUnzip();
    zip->Open(AFileName);
    QStringList names;
    zip->ListEntries(names);
    TMembers members;
    for (const QString& name : names) {
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        zip->ExtractToStream(name, &buffer);
        members.emplace_back(name, buffer.data());
    }
    return members;
}

inline void WriteMembers(const QString& AFileName, const TMembers& AMembers)
{
    IZipPtr zip = NewZip();
    zip->CreateZip(AFileName);
    for (const auto& [name, bytes] : AMembers)
        zip->AddBytes(name, bytes.constData(), bytes.size());
    zip->Close();
}

// Rewrites the file with its members changed by AChange.
inline void EditMembers(const QString& AFileName, const std::function<void(TMembers&)>& AChange)
{
    TMembers members = ReadMembers(AFileName);
    AChange(members);
    WriteMembers(AFileName, members);
}

// The bytes of the member AName (a test failure when there is none).
inline QByteArray& Member(TMembers& AMembers, const QString& AName)
{
    for (auto& [name, bytes] : AMembers)
        if (name == AName)
            return bytes;
    ADD_FAILURE() << "no member " << AName.toStdString();
    static QByteArray none;
    return none;
}

} // namespace testsupport
