#include "UMapJSON.h"

bool ParseMapJSON(QByteArrayView AText, TMapJson& AValue, QString* AError, int ADepthLimit)
{
    if (AText.startsWith("\xEF\xBB\xBF"))
        AText = AText.sliced(3);
    bool tooDeep = false;
    // Once the limit is passed every further value is discarded, so that the
    // tree never grows deep; the parse then fails below.
    const TMapJson::parser_callback_t limitDepth = [&tooDeep, ADepthLimit](int ADepth, TMapJson::parse_event_t,
                                                                           TMapJson&) {
        if (ADepth > ADepthLimit)
            tooDeep = true;
        return !tooDeep;
    };
    try
    {
        AValue = TMapJson::parse(AText.begin(), AText.end(), limitDepth);
    }
    catch (const TMapJson::exception& e)
    {
        AValue = TMapJson();
        if (AError)
            *AError = QString::fromUtf8(e.what());
        return false;
    }
    if (tooDeep)
    {
        AValue = TMapJson();
        if (AError)
            *AError = QStringLiteral("it is nested more than %1 levels deep").arg(ADepthLimit);
        return false;
    }
    return true;
}
