/*
 * Speaks texts on one detached thread. Speak raises the voice's pending count and queues the text;
 * the thread takes texts in order, prepares the library for playback or for a file, synthesises,
 * and lowers the count whatever the outcome. One mutex guards the queue, the busy flag and the
 * output file name, while the library's mode, sample rate and failure flag belong to the speech
 * thread and need no lock.
 */
#include "UVoice.h"

#include "foundation/UExceptions.h"
#include "foundation/UFileSave.h"
#include "foundation/ULogger.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QtEndian>

#include <espeak-ng/speak_lib.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

// Shared by a voice and its queued texts, so the count outlives a voice destroyed while a text is
// still waiting.
struct TVoice::TState
{
    std::atomic<int> Pending{0};
};

namespace {

// Main thread only: who tells the user, and whether they were told.
std::function<void(const QString&)>& SpeechUnavailableHandler()
{
    static std::function<void(const QString&)> handler;
    return handler;
}
bool SpeechUnavailableTold = false;

// From the speech thread: the user learns once that speech does not work
// here; the failure itself is logged where it happened.
void TellSpeechUnavailable()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    // The handler and the told flag belong to the main thread, so the call is queued to the
    // application object instead of being made here.
    QMetaObject::invokeMethod(
        app,
        [] {
            if (SpeechUnavailableTold || !SpeechUnavailableHandler())
                return;
            // Set before the call, so a handler that runs its own event loop is not entered again.
            // Without a handler the flag stays false and a later failure can still be told.
            SpeechUnavailableTold = true;
            SpeechUnavailableHandler()(QStringLiteral("Speech is not available: no sound device could be opened. "
                                                      "Alerts are still shown, but not spoken."));
        },
        Qt::QueuedConnection);
}

// One text to speak and the voice waiting for it.
struct TUtterance
{
    QByteArray Text; // UTF-8
    std::shared_ptr<TVoice::TState> Voice;
    // The destination in force when Speak was called; a later SetVoiceOutputFile does not redirect
    // texts already queued.
    QString OutputFile;
};

// The one speech thread. It lives until the program ends (it is never freed:
// the library's state is the process's), parked on its queue when idle.
class TSpeechEngine
{
public:
    static TSpeechEngine& Instance()
    {
        static TSpeechEngine* engine = new TSpeechEngine();
        return *engine;
    }

    void Queue(TUtterance AUtterance)
    {
        {
            std::lock_guard<std::mutex> lock(FMutex);
            FQueue.push_back(std::move(AUtterance));
        }
        FWake.notify_all();
    }

    // An empty queue is not enough: the text being spoken has already left it, which is why FBusy
    // is tested too. False means the time ran out.
    bool WaitIdle(int AMilliseconds)
    {
        std::unique_lock<std::mutex> lock(FMutex);
        return FIdleChanged.wait_for(lock, std::chrono::milliseconds(AMilliseconds),
                                     [this] { return FQueue.empty() && !FBusy; });
    }

    void SetOutputFile(const QString& AFileName)
    {
        std::lock_guard<std::mutex> lock(FMutex);
        FOutputFile = AFileName;
    }
    QString OutputFile()
    {
        std::lock_guard<std::mutex> lock(FMutex);
        return FOutputFile;
    }

private:
    enum TMode { modeNone, modePlayback, modeFile };

    TSpeechEngine()
    {
        // The member initialisers have run before this body, so the thread finds a complete
        // object.
        std::thread([this] { Run(); }).detach();
    }

    void Run()
    {
        for (;;) {
            TUtterance next;
            {
                std::unique_lock<std::mutex> lock(FMutex);
                FWake.wait(lock, [this] { return !FQueue.empty(); });
                next = std::move(FQueue.front());
                FQueue.pop_front();
                // Set under the same lock as the removal, so WaitIdle cannot see an empty queue
                // and an idle thread in between.
                FBusy = true;
            }
            // An exception leaving the thread function would end the program, so a failure costs
            // just this text.
            try {
                Say(next);
            } catch (const std::exception& E) {
                LogUnhandledException(E);
            } catch (...) {
                Log(QStringLiteral("Speech: an unknown failure dropped a text."));
            }
            // Lowered before FBusy is cleared: once WaitIdle returns true, Speaking no longer
            // counts the finished texts.
            next.Voice->Pending.fetch_sub(1);
            {
                std::lock_guard<std::mutex> lock(FMutex);
                FBusy = false;
            }
            FIdleChanged.notify_all();
        }
    }

    // Initialises the library for that mode when it is not already; false
    // (logged once per attempt) when the library cannot be used.
    bool Prepare(TMode AMode)
    {
        if (FMode == AMode)
            return true;
        if (FMode != modeNone)
            espeak_Terminate();
        // Stays so if the initialisation below fails, so the next text tries again.
        FMode = modeNone;
        const int rate = espeak_Initialize(AMode == modeFile ? AUDIO_OUTPUT_SYNCHRONOUS : AUDIO_OUTPUT_SYNCH_PLAYBACK,
                                           0, nullptr, 0);
        if (rate <= 0) {
            Log(QStringLiteral("Speech: the espeak-ng library could not be initialised."));
            return false;
        }
        FSampleRate = rate;
        espeak_SetSynthCallback(&TSpeechEngine::Collect);
        FMode = AMode;
        return true;
    }

    // Called by the library with each block of 16-bit samples. The user data is the byte array Say
    // passed for a file and null for playback, where nothing is collected. Returning 0 lets the
    // synthesis go on.
    static int Collect(short* ASamples, int ACount, espeak_EVENT* AEvents)
    {
        if (ASamples && ACount > 0 && AEvents && AEvents->user_data)
            static_cast<QByteArray*>(AEvents->user_data)->append(reinterpret_cast<const char*>(ASamples),
                                                                 qsizetype(ACount) * 2);
        return 0;
    }

    void Say(const TUtterance& AUtterance)
    {
        const bool toFile = !AUtterance.OutputFile.isEmpty();
        // Nor can it start in the other mode then.
        if (FPlaybackFailed) {
            Log(QStringLiteral("Speech: not spoken, the audio device failed before."));
            return;
        }
        if (!Prepare(toFile ? modeFile : modePlayback)) {
            if (!toFile)
                TellSpeechUnavailable();
            return;
        }
        QByteArray samples;
        // The size includes the terminating zero that QByteArray keeps after its data.
        const espeak_ERROR result =
            espeak_Synth(AUtterance.Text.constData(), size_t(AUtterance.Text.size() + 1), 0, POS_CHARACTER, 0,
                         espeakCHARS_UTF8, nullptr, toFile ? &samples : nullptr);
        if (result != EE_OK) {
            Log(QStringLiteral("Speech: the text could not be spoken (espeak-ng error %1).").arg(int(result)));
            // The library does not survive being started afresh after its
            // audio device failed (it crashes in the next synthesis): the
            // device is given up for the program's life.
            if (!toFile) {
                FPlaybackFailed = true;
                TellSpeechUnavailable();
            }
            return;
        }
        // Waits until the library has finished, so that a played text has ended before the next
        // starts and samples is complete before it is written.
        espeak_Synchronize();
        if (toFile)
            WriteWave(AUtterance.OutputFile, samples);
    }

    // Writes a 44-byte header followed by the samples. One second at 22050 Hz is 44100 bytes of
    // data, so the RIFF size is 44136 (36 header bytes follow that field) and the byte rate is
    // 44100.
    void WriteWave(const QString& AFileName, const QByteArray& ASamples) const
    {
        auto le32 = [](QByteArray& AOut, quint32 AValue) {
            char bytes[4];
            qToLittleEndian(AValue, bytes);
            AOut.append(bytes, 4);
        };
        auto le16 = [](QByteArray& AOut, quint16 AValue) {
            char bytes[2];
            qToLittleEndian(AValue, bytes);
            AOut.append(bytes, 2);
        };
        QByteArray wave("RIFF");
        le32(wave, quint32(36 + ASamples.size()));
        wave.append("WAVEfmt ");
        le32(wave, 16);
        le16(wave, 1); // PCM
        le16(wave, 1); // mono
        le32(wave, quint32(FSampleRate));
        le32(wave, quint32(FSampleRate * 2));
        // Bytes per sample frame, then bits per sample.
        le16(wave, 2);
        le16(wave, 16);
        wave.append("data");
        le32(wave, quint32(ASamples.size()));
        wave.append(ASamples);
        // A failed save is logged and goes no further; the text still counts as done.
        try {
            SaveFileBytes(AFileName, wave);
        } catch (const Exception& e) {
            Log(QStringLiteral("Speech: ") + e.Message());
        }
    }

    std::mutex FMutex;
    std::condition_variable FWake;
    std::condition_variable FIdleChanged;
    std::deque<TUtterance> FQueue;
    bool FBusy = false;
    QString FOutputFile;
    // Speech thread only.
    TMode FMode = modeNone;
    bool FPlaybackFailed = false;
    int FSampleRate = 22050;
};

} // namespace

TVoice::TVoice() : FState(std::make_shared<TState>())
{
}

TVoice::~TVoice() = default;

void TVoice::Speak(const QString& AText)
{
    if (AText.trimmed().isEmpty())
        return;
    TSpeechEngine& engine = TSpeechEngine::Instance();
    // Counted before queuing: the thread might otherwise finish the text first and take the count
    // below zero.
    FState->Pending.fetch_add(1);
    engine.Queue({AText.toUtf8(), FState, engine.OutputFile()});
}

bool TVoice::Speaking() const
{
    return FState->Pending.load() > 0;
}

void SetSpeechUnavailableHandler(std::function<void(const QString& AText)> AHandler)
{
    SpeechUnavailableHandler() = std::move(AHandler);
}

void SetVoiceOutputFile(const QString& AFileName)
{
    TSpeechEngine::Instance().SetOutputFile(AFileName);
}

QString VoiceOutputFile()
{
    return TSpeechEngine::Instance().OutputFile();
}

bool WaitForVoicesIdle(int AMilliseconds)
{
    return TSpeechEngine::Instance().WaitIdle(AMilliseconds);
}
