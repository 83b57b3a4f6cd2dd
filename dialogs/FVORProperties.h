#pragma once
// "VOR Properties": the property window of one VOR element.
#include "URecordProperties.h"

class TFormVORProps : public TFormPointProps
{
public:
    explicit TFormVORProps(QWidget* AOwner = nullptr)
        : TFormPointProps(AOwner, QStringLiteral("VOR Properties"), pkVOR)
    {
    }
    const INodePtr& VOR() const { return Record(); }
};
