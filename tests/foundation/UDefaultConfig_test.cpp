// The bytes of the built-in default configuration: the layout that the
// program's own XML generator writes, so that a saved copy of it diffs cleanly.
#include "foundation/UConfig.h"

#include <QList>
#include <gtest/gtest.h>

namespace {

TEST(DefaultConfig, LayoutOfTheResource)
{
    const QByteArray text = DefaultConfigText();
    ASSERT_FALSE(text.isEmpty()) << "the resource DEFAULTCONFIG is not built in";
    EXPECT_TRUE(text.startsWith("<Config App=\"Halvex\" Version=\"Halvex 2.0\">\r\n"))
        << "no declaration before the root";
    EXPECT_TRUE(text.endsWith("\r\n</Config>")) << "no line end after the closing tag";

    const QList<QByteArray> lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        SCOPED_TRACE(i + 1);
        if (i + 1 < lines.size()) {
            ASSERT_TRUE(line.endsWith('\r')) << "CR LF line ends";
        }
        const QByteArray body = line.endsWith('\r') ? line.chopped(1) : line;
        ASSERT_FALSE(body.contains('\r'));
        qsizetype indent = 0;
        while (indent < body.size() && body[indent] == ' ')
            ++indent;
        EXPECT_EQ(indent % 2, 0) << "two blanks per level";
        EXPECT_FALSE(body.contains('\t'));
        for (char c : body)
            ASSERT_TRUE(c >= 32 && c < 127) << "plain ASCII, no character references needed";
    }
}

} // namespace
