#pragma once
// "Network ATC Client": the read-only window of one controller (see
// FPilotProperties.h for the frame both client windows share).
#include "dialogs/FPilotProperties.h"

class TFormATCProperties : public TFormClientProperties
{
public:
    explicit TFormATCProperties(QWidget* AOwner = nullptr);
    void Populate(const INodePtr& ANode) override;
};
