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
    // Refuse: a desktop with no program for any of them; every hand-over
    // fails (QDesktopServices::openUrl answers false) and nothing is recorded.
    enum TMode { Record, Refuse };
    explicit TOpenRecorder(TMode AMode = Record);
    ~TOpenRecorder() override;
    // Local files by their path, addresses as text, in the order opened.
    QStringList Opened;

public slots:
    void Open(const QUrl& AUrl);
};
