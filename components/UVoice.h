#pragma once
// TVoice: speaks texts without ever making its caller wait, through the
// espeak-ng library.
//
// The library has one state per process, so every voice hands its texts to
// one speech thread, made on first use, which synthesises them in order and
// plays each to the default audio device (or, after SetVoiceOutputFile,
// writes it to a WAV file). Opening an audio device may take long or fail
// when there is none: that happens on the speech thread, never on the
// caller's, and a failure is logged and drops the text. Once the audio
// device failed, every later text is dropped: the library cannot be started
// afresh after that.
//
// A voice knows whether its own last text is still pending or being spoken
// (Speaking), so that a window repeating a message speaks it again only
// after the last utterance ended.
//
// Speak and Speaking are for the main thread; the speech thread only touches
// the library and the voices' shared state.
#include <QString>

#include <functional>
#include <memory>

class TVoice
{
public:
    TVoice();
    ~TVoice();
    TVoice(const TVoice&) = delete;
    TVoice& operator=(const TVoice&) = delete;

    // Queues AText to be spoken and returns at once; blank texts are not
    // spoken.
    void Speak(const QString& AText);
    // True from Speak until that text was spoken (or dropped).
    bool Speaking() const;

    struct TState;

private:
    std::shared_ptr<TState> FState;
};

// Where the texts go: an empty name plays them on the audio device; a file
// name makes each text a 16-bit mono WAV file of that name, replacing the
// previous one (tests, and machines without sound).
void SetVoiceOutputFile(const QString& AFileName);
QString VoiceOutputFile();
// Waits until every queued text was spoken or written, at most AMilliseconds;
// true when the queue ran empty. For tests and the end of the program.
bool WaitForVoicesIdle(int AMilliseconds);

// Called once in the program's life, on the main thread, when a text could
// not be spoken on the audio device (there is none, say), with a sentence
// that says so; the window that speaks shows it. Unset: only the log has it.
void SetSpeechUnavailableHandler(std::function<void(const QString& AText)> AHandler);
