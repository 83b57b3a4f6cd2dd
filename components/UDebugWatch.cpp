/*
 * Forwards values and repaint requests through one global pointer that owns nothing; a sink must
 * be replaced or cleared before it is destroyed, or later calls would use a dangling pointer.
 */
#include "components/UDebugWatch.h"

namespace {
IDebugWatchSink* GSink = nullptr;
}

void TDebugWatch::SetValue(const QString& AName, const QString& AValue)
{
    if (GSink)
        GSink->SetValue(AName, AValue);
}

void TDebugWatch::SetValueFmt(const QString& AName, QStringView AFormat, std::initializer_list<TFormatArg> AArgs)
{
    if (GSink)
        GSink->SetValue(AName, Format(AFormat, AArgs));
}

void TDebugWatch::UpdateGUI()
{
    if (GSink)
        GSink->UpdateGUI();
}

void TDebugWatch::SetSink(IDebugWatchSink* ASink)
{
    GSink = ASink;
}

IDebugWatchSink* TDebugWatch::Sink()
{
    return GSink;
}
