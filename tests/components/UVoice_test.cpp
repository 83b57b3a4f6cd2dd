// Speech never makes its caller wait, also where no audio device exists.
#include "common/FileSizeLimit.h"
#include "common/TestSupport.h"

#include "components/UVoice.h"
#include "foundation/ULogger.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

TEST(Voice, SpeakReturnsAtOnceAndAWaveFileHoldsTheSpeech)
{
    const QString wave = testsupport::TempFolder() + QStringLiteral("/voice.wav");
    SetVoiceOutputFile(wave);
    TVoice voice;
    QElapsedTimer timer;
    timer.start();
    voice.Speak(QStringLiteral("Alert. Fuel below reserve."));
    EXPECT_LT(timer.elapsed(), 1000);
    EXPECT_TRUE(voice.Speaking());
    ASSERT_TRUE(WaitForVoicesIdle(60000));
    EXPECT_FALSE(voice.Speaking());
    QFile file(wave);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_GT(file.size(), 44 + 22050 / 2);
    voice.Speak(QStringLiteral("   "));
    EXPECT_FALSE(voice.Speaking());
    SetVoiceOutputFile(QString());
}

// A wave file that cannot be written on a full disk leaves the old one whole
// and says why in the log.
TEST(Voice, AWaveFileOnAFullDiskKeepsTheOldOne)
{
    const QString wave = testsupport::TempFolder() + QStringLiteral("/voice.wav");
    QFile old(wave);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the old speech");
    old.close();
    const qint64 logStart = QFileInfo(LogFileName()).size();
    // The limit lets the log grow a little, and stops the wave (some hundred
    // kilobytes of speech) long before its end.
    const qint64 limit = logStart + 16 * 1024;
    if (limit > 256 * 1024)
        GTEST_SKIP() << "the log is too large to stay writable under the limit";
    SetVoiceOutputFile(wave);
    {
        TVoice voice;
        testsupport::FileSizeLimit full{rlim_t(limit)};
        EXPECT_TRUE(full.Active());
        voice.Speak(QStringLiteral("Alert. Fuel below reserve. Alert. Fuel below reserve. Alert. Fuel below reserve. "
                                   "Alert. Fuel below reserve. Alert. Fuel below reserve."));
        ASSERT_TRUE(WaitForVoicesIdle(60000));
    }
    SetVoiceOutputFile(QString());
    EXPECT_EQ(testsupport::FileBytes(wave), QByteArray("the old speech"));
    QFile log(LogFileName());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    log.seek(logStart);
    const QString text = QString::fromLatin1(log.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Speech: The file \"") + wave + QStringLiteral("\" could not be written: File too large.")))
        << text.toStdString();
}

TEST(Voice, PlaybackWithoutAnAudioDeviceNeverBlocksTheCaller)
{
    // The test machine has no sound card: opening the device happens, and
    // fails, on the speech thread.
    SetVoiceOutputFile(QString());
    TVoice voice;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < 3; ++i)
        voice.Speak(QStringLiteral("Nobody hears this."));
    EXPECT_LT(timer.elapsed(), 1000);
}
