#pragma once
// Small text routines shared by the record readers, the configuration and the
// dialogs.
#include <QString>
#include <cstddef>
#include <cstdint>

// Bob Jenkins' lookup3 hashlittle (2006) over Length bytes.
quint32 HashLittle(const void* Key, std::size_t Length, quint32 InitVal);

// 32-bit hash of a text: hashlittle over its UTF-16 code units as bytes in
// memory order (low byte first), initial value 0. The empty text gives 0xDEADBEEF.
quint32 HashStr(const QString& Text);
