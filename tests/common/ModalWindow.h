#pragma once
// Display tests of commands that open a modal window: the window is looked
// at and closed while the command waits for it.
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace testsupport {

// Runs AInspect on the modal window that AOpen shows, then closes it
// (reject for a dialog); a failure when none appears.
inline void WithModal(const std::function<void()>& AOpen, const std::function<void(QWidget*)>& AInspect)
{
    bool seen = false;
    std::function<void()> poll;
    poll = [&] {
        if (QWidget* modal = QApplication::activeModalWidget())
        {
            seen = true;
            AInspect(modal);
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
            return;
        }
        QTimer::singleShot(20, poll);
    };
    QTimer::singleShot(20, poll);
    AOpen();
    EXPECT_TRUE(seen) << "no modal dialog appeared";
}

// Runs AAct on the modal window that AOpen shows, once it is up, and leaves
// closing it to AAct (an OK pressed there ends AOpen as the user's OK would);
// a failure when none appears.
inline void WhenModal(const std::function<void()>& AOpen, const std::function<void(QWidget*)>& AAct)
{
    bool seen = false;
    std::function<void()> poll = [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            seen = true;
            AAct(modal);
            return;
        }
        QTimer::singleShot(10, poll);
    };
    QTimer::singleShot(10, poll);
    AOpen();
    EXPECT_TRUE(seen) << "no modal window appeared";
}

} // namespace testsupport
