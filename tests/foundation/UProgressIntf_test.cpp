#include "foundation/UProgressIntf.h"

#include <gtest/gtest.h>

namespace {

// The importers' loop: a step per file, a percentage every 5000 lines and a
// poll of Canceled after it.
int RunImport(const IProgressIndicatorPtr& Progress, int Lines)
{
    Progress->StartProgress(QStringLiteral("Importing"));
    int read = 0;
    for (int line = 1; line <= Lines; ++line) {
        ++read;
        if (line % 5000 == 0) {
            Progress->UpdateProgress(line * 100.0 / std::max(Lines, 1), QString());
            if (Progress->Canceled())
                break;
        }
    }
    Progress->StopProgress();
    return read;
}

TEST(ProgressIntf, NullProgressIsNeverCancelled)
{
    const IProgressIndicatorPtr none = std::make_shared<TNullProgress>();
    EXPECT_FALSE(none->Canceled());
    EXPECT_EQ(RunImport(none, 23000), 23000);
    none->UpdateStep(1, 0, QString());
    none->UpdateProgress(-1, QString());
    EXPECT_FALSE(none->Canceled());
}

} // namespace
