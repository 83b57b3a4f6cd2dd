/*
 * Carries window-style messages over Qt's event system: PostMessage queues one as a TMessageEvent,
 * which DeliverMessageEvent unpacks for the receiver's handler, while SendMessage calls the
 * handler and waits for its result.
 */
#include "UMessages.h"

#include <QCoreApplication>
#include <QThread>

TMessageEvent::TMessageEvent(unsigned AMsg, WPARAM AWParam, LPARAM ALParam)
    : QEvent(EventType()), Msg(AMsg), WParam(AWParam), LParam(ALParam)
{
}

// Registered once, on first use; the constructor and DeliverMessageEvent must agree on this
// number.
QEvent::Type TMessageEvent::EventType()
{
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

// False means the event was not handled here, so the caller can pass it on.
bool DeliverMessageEvent(QEvent* Event, IMessageHandler* Handler)
{
    if (Event->type() != TMessageEvent::EventType() || Handler == nullptr)
        return false;
    auto* message = static_cast<TMessageEvent*>(Event);
    Handler->HandleMessage(message->Msg, message->WParam, message->LParam);
    return true;
}

bool PostMessage(const QPointer<QObject>& Target, unsigned Msg, WPARAM wParam, LPARAM lParam)
{
    QObject* target = Target.data();
    if (target == nullptr)
        return false;
    // Qt discards the events still queued for an object when it is destroyed,
    // so a message outliving its receiver is never delivered.
    QCoreApplication::postEvent(target, new TMessageEvent(Msg, wParam, lParam));
    return true;
}

LRESULT SendMessage(const QPointer<QObject>& Target, unsigned Msg, WPARAM wParam, LPARAM lParam)
{
    QObject* target = Target.data();
    auto* handler = dynamic_cast<IMessageHandler*>(target);
    if (handler == nullptr)
        return 0;
    // A blocking queued call to the own thread would deadlock, so the handler is called directly.
    if (QThread::currentThread() == target->thread())
        return handler->HandleMessage(Msg, wParam, lParam);

    // The lambda may write to this local because the caller stays blocked until it has run. If the
    // receiver is gone by then, the result stays 0.
    LRESULT result = 0;
    QPointer<QObject> guard(target);
    QMetaObject::invokeMethod(
        target,
        [&result, guard, handler, Msg, wParam, lParam] {
            if (guard)
                result = handler->HandleMessage(Msg, wParam, lParam);
        },
        Qt::BlockingQueuedConnection);
    return result;
}
