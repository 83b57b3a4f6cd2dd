/*
 * Checks that posted and sent messages run their handler on the main thread, whichever thread they
 * come from. A receiver records its last call and answers with a number made from wParam, which
 * the tests compare with what the sender got back. Calls from a worker are handled only while the
 * main thread processes events, so those tests pump the event loop themselves.
 */
#include "platform/UMessages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>
#include <thread>

namespace {

class TReceiver : public TMessageReceiver<QObject>
{
public:
    LRESULT HandleMessage(unsigned Msg, WPARAM wParam, LPARAM lParam) override
    {
        LastMsg = Msg;
        LastW = wParam;
        LastL = lParam;
        HandledOn = QThread::currentThread();
        ++Count;
        // The offset keeps a handled answer apart from the 0 of an unhandled message: wParam 5
        // gives 1005.
        return LRESULT(wParam + 1000);
    }
    unsigned LastMsg = 0;
    WPARAM LastW = 0;
    LPARAM LastL = 0;
    QThread* HandledOn = nullptr;
    int Count = 0;
};

// Gives up silently after 5 seconds, so callers must check the outcome themselves.
void ProcessUntil(const std::function<bool()>& done)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace

TEST(Messages, ContractNumbers)
{
    // Literals rather than the constants' own definitions, so that renumbering a message fails
    // here.
    EXPECT_EQ(UM_REDRAWMAP, 1025u);
    EXPECT_EQ(UM_LOADMAPDATA, 1028u);
    EXPECT_EQ(UM_SHOWFORMNOTIFY, 1045u);
    EXPECT_EQ(UM_UPDATENETWORK, 1053u);
    EXPECT_EQ(UM_DATABASESAVEAS, 1088u);
    EXPECT_EQ(UM_ASYNCGETAIRPORTWEATHER, 1095u);
    EXPECT_EQ(UM_TERMINALCHARTS, 0x8310u);
    EXPECT_EQ(FORMID_PILOTLIST, 1005u);
}

TEST(Messages, PostFromWorkerArrivesOnMainThread)
{
    TReceiver receiver;
    QPointer<QObject> target(&receiver);
    std::thread worker([target] { PostMessage(target, UM_UPDATENETWORK, 7, -3); });
    worker.join();
    EXPECT_EQ(receiver.Count, 0); // queued, not run on the worker
    ProcessUntil([&] { return receiver.Count > 0; });
    ASSERT_EQ(receiver.Count, 1);
    EXPECT_EQ(receiver.LastMsg, UM_UPDATENETWORK);
    EXPECT_EQ(receiver.LastW, 7u);
    EXPECT_EQ(receiver.LastL, -3);
    EXPECT_EQ(receiver.HandledOn, QCoreApplication::instance()->thread());
}

TEST(Messages, PostToDestroyedReceiverIsDropped)
{
    auto* receiver = new TReceiver;
    QPointer<QObject> target(receiver);
    EXPECT_TRUE(PostMessage(target, UM_REDRAWMAP));
    delete receiver; // the queued message must not reach freed memory
    QCoreApplication::processEvents();
    // QPointer became null when the receiver was deleted, so posting reports false and sending
    // answers 0.
    EXPECT_FALSE(PostMessage(target, UM_REDRAWMAP));
    EXPECT_EQ(SendMessage(target, UM_REDRAWMAP, 1), 0);
}

TEST(Messages, SendReturnsHandlerResult)
{
    TReceiver receiver;
    EXPECT_EQ(SendMessage(&receiver, UM_ALERTNEW, 5), 1005);
    EXPECT_EQ(receiver.Count, 1);

    // From a worker thread the call blocks until the main thread answered.
    LRESULT fromWorker = 0;
    std::thread worker([&] { fromWorker = SendMessage(&receiver, UM_ALERTNEW, 9); });
    // Must come before join: the worker waits in SendMessage for this thread's events, and joining
    // first would deadlock.
    ProcessUntil([&] { return receiver.Count == 2; });
    worker.join();
    EXPECT_EQ(fromWorker, 1009);
    EXPECT_EQ(receiver.HandledOn, QCoreApplication::instance()->thread());
}

TEST(Messages, ObjectWithoutHandlerAnswersZero)
{
    QObject plain;
    EXPECT_EQ(SendMessage(&plain, UM_REDRAWMAP), 0);
}
