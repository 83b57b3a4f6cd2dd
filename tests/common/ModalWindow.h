#pragma once
// Display tests of commands that open a modal window: the window is looked
// at and closed while the command waits for it.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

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

// Runs AAct once on the next modal window to appear: one that is not the
// modal window active now (a box over a dialog too), once it is on the
// screen. AAct closes it, by a click or a key; a window still open 3 seconds
// later is a failure.
inline void OnNextModal(std::function<void(QWidget*)> AAct)
{
    const QPointer<QWidget> before = QApplication::activeModalWidget();
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [weak = std::weak_ptr<std::function<void()>>(poll), AAct = std::move(AAct), before] {
        QWidget* modal = QApplication::activeModalWidget();
        // Acted on once it is on the screen, as a user sees it: beside a
        // window manager a box is shown some time before it is mapped.
        if (modal && modal != before.data() && modal->isVisible() && modal->windowHandle() &&
            modal->windowHandle()->isExposed()) {
            const QPointer<QWidget> acted = modal;
            AAct(modal);
            // A window that stays open would hang the test: it fails, and
            // the window goes.
            QTimer::singleShot(3000, [acted] {
                if (!acted || !acted->isVisible())
                    return;
                ADD_FAILURE() << "the modal window " << acted->windowTitle().toStdString() << " stayed open";
                if (auto* dialog = qobject_cast<QDialog*>(acted.data()))
                    dialog->reject();
                else
                    acted->close();
            });
            return;
        }
        if (const auto self = weak.lock())
            QTimer::singleShot(20, [self] { (*self)(); });
    };
    QTimer::singleShot(20, [poll] { (*poll)(); });
}

// The visible button of AWindow captioned AText (its "&" left out); null
// when there is none.
inline QAbstractButton* ButtonOf(QWidget* AWindow, const QString& AText)
{
    for (QAbstractButton* button : AWindow->findChildren<QAbstractButton*>())
        if (button->isVisible() && button->text().remove(u'&') == AText)
            return button;
    return nullptr;
}

// A real mouse click on that button of AWindow; a failure when there is none.
inline void ClickButton(QWidget* AWindow, const QString& AText)
{
    QAbstractButton* button = ButtonOf(AWindow, AText);
    ASSERT_NE(button, nullptr) << "no button " << AText.toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
}

// Runs AAct on the modal window that AOpen shows, once it is up, and leaves
// closing it to AAct (an OK pressed there ends AOpen as the user's OK would);
// a failure when none appears.
inline void WhenModal(const std::function<void()>& AOpen, std::function<void(QWidget*)> AAct)
{
    auto seen = std::make_shared<bool>(false);
    OnNextModal([seen, AAct = std::move(AAct)](QWidget* AModal) {
        *seen = true;
        AAct(AModal);
    });
    AOpen();
    EXPECT_TRUE(*seen) << "no modal window appeared";
}

} // namespace testsupport
