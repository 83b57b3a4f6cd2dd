// Speech never makes its caller wait, also where no audio device exists.
#include "common/TestSupport.h"

#include "components/UVoice.h"

#include <QElapsedTimer>
#include <QFile>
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
