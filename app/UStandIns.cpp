#include "UStandIns.h"

#include "foundation/UInvariantNumbers.h"

#include <QMessageBox>
#include <QStringList>

QString StandInFormatTrackLine(const std::array<double, 14>& AValues)
{
    QStringList fields;
    for (const double v : AValues)
        fields << FloatToStrInv(v);
    return fields.join(u',');
}

bool StandInParseTrackLine(const QString& ALine, std::array<double, 14>& AValues, bool& ASimTimes)
{
    AValues.fill(0);
    ASimTimes = false;
    const QString line = ALine.trimmed();
    if (line.isEmpty() || line.startsWith(u'#'))
        return false;
    const QStringList fields = line.split(u',');
    if (fields.size() < 12)
        return false;
    for (int i = 0; i < 14 && i < fields.size(); ++i)
        if (!TryStrToFloatInv(fields[i].trimmed(), AValues[std::size_t(i)]))
        {
            if (i < 12)
                return false;
            AValues[std::size_t(i)] = -1;
        }
    ASimTimes = fields.size() >= 14 && !fields[12].trimmed().isEmpty() && !fields[13].trimmed().isEmpty();
    if (!ASimTimes)
        AValues[12] = AValues[13] = -1;
    return true;
}

QString StandInTranslateMetar(const QString& AMetar)
{
    return QStringLiteral("<html><body><p>") + AMetar.toHtmlEscaped() + QStringLiteral("</p></body></html>");
}

void StandInShowNotImplemented(QWidget* AParent, const QString& ACaption)
{
    QMessageBox::information(AParent, ACaption,
                             QStringLiteral("The window \"%1\" is not available in this version.").arg(ACaption));
}

std::shared_ptr<IProgressIndicator> StandInProgressWindow(QWidget*)
{
    return std::make_shared<TNullProgress>();
}
