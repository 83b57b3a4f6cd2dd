#pragma once
// Records the addresses and files handed to the desktop (file, http and
// https) in place of opening them, while it lives. Display tests only.
#include <QObject>
#include <QStringList>
#include <QUrl>

class TOpenRecorder : public QObject
{
    Q_OBJECT
public:
    TOpenRecorder();
    ~TOpenRecorder() override;
    // Local files by their path, addresses as text, in the order opened.
    QStringList Opened;

public slots:
    void Open(const QUrl& AUrl);
};
