#pragma once
// The entry points of the debug watch: a live list of named values that code
// anywhere can set without knowing whether a watch window exists.
//
// The window itself belongs to the dialogs, which sit above every library
// that reports values. So the class routines here forward to a sink that the
// window installs while it exists (and removes when it goes); without a sink
// they do nothing, and a caller never needs to ask.
//
//   TDebugWatch::SetValueFmt(u"Center.Lat,Center.Lon", u"%n,%n", {lat, lon});
//   TDebugWatch::UpdateGUI();
//
// Main thread only, like the windows.
#include "foundation/UFormat.h"

#include <QString>
#include <QStringView>
#include <initializer_list>

// What a watch window offers to the class routines.
class IDebugWatchSink
{
public:
    virtual ~IDebugWatchSink() = default;
    // Sets the value of the row AName, adding the row at the end when missing.
    virtual void SetValue(const QString& AName, const QString& AValue) = 0;
    // Repaints the list.
    virtual void UpdateGUI() = 0;
};

class TDebugWatch
{
public:
    TDebugWatch() = delete;

    static void SetValue(const QString& AName, const QString& AValue);
    // Formats AArgs with AFormat (the user's regional settings, as Format
    // does), then SetValue. Nothing is formatted while there is no sink.
    static void SetValueFmt(const QString& AName, QStringView AFormat, std::initializer_list<TFormatArg> AArgs);
    static void UpdateGUI();

    // The window installs itself when it is created and passes nullptr when
    // it is destroyed. Installing replaces an earlier sink.
    static void SetSink(IDebugWatchSink* ASink);
    static IDebugWatchSink* Sink();
};
