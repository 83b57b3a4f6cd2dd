#pragma once
// "NDB Properties": the property window of one NDB element.
#include "URecordProperties.h"

class TFormNDBProps : public TFormPointProps
{
public:
    explicit TFormNDBProps(QWidget* AOwner = nullptr)
        : TFormPointProps(AOwner, QStringLiteral("NDB Properties"), pkNDB)
    {
    }
    const INodePtr& NDB() const { return Record(); }
};
