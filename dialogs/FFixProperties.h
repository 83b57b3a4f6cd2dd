#pragma once
// "Intersection/Fix Properties": the property window of one Fix element.
#include "URecordProperties.h"

class TFormFixProps : public TFormPointProps
{
public:
    explicit TFormFixProps(QWidget* AOwner = nullptr)
        : TFormPointProps(AOwner, QStringLiteral("Intersection/Fix Properties"), pkFix)
    {
    }
    const INodePtr& Fix() const { return Record(); }
};
