#include "app/FMain.h"

#include <QTest>
#include <gtest/gtest.h>

TEST(MainWindow, OpensAndCloses)
{
    auto* form = new TFormMain;
    form->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<TFormMain> guard(form);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Halvex"));
    EXPECT_TRUE(form->close());
    QTest::qWait(10);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}
