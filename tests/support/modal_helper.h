#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

// Owns the actions still waiting for their dialog. One left over when a test ends belongs to that
// test: the test program drops it and fails, instead of letting it press buttons in a dialog of a
// later test (see widgets_main.cpp).
inline QObject& PendingModalActions()
{
    static QObject holder;
    return holder;
}

// Owns the deadlines of the dialogs handed to an action; the test program drops them when a test
// ends.
inline QObject& ModalDeadlines()
{
    static QObject holder;
    return holder;
}

// How long a dialog handed to an action may stay open. An assertion failing inside the action
// returns before the dialog is answered, and the code under test would wait in exec() for ever.
inline constexpr int ModalDeadlineMs = 30000;

// Fails the test and closes the modal dialogs down to `dialog`, the topmost first, so that every
// exec() waiting on them returns.
inline void CloseModalsDownTo(QWidget* dialog, const char* why)
{
    QPointer<QWidget> target(dialog);
    while (QWidget* modal = QApplication::activeModalWidget()) {
        ADD_FAILURE() << why << ": " << modal->metaObject()->className() << " \"" << modal->windowTitle().toStdString()
                      << "\" closed by the test";
        const bool last = modal == target;
        if (auto* box = qobject_cast<QDialog*>(modal))
            box->reject();
        if (modal->isVisible())
            modal->hide();
        QApplication::processEvents();
        if (last || !target || !target->isVisible())
            break;
    }
}

// Runs `act` on the next modal dialog that opens (polling the event loop), so a test can look at
// a box and press one of its buttons while the code under test waits in exec(). A dialog the
// action leaves open after a failed assertion is closed at once; one still open after
// ModalDeadlineMs is closed too, and the test fails.
inline void OnNextModal(std::function<void(QWidget*)> act)
{
    auto* timer = new QTimer(&PendingModalActions());
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        QPointer<QWidget> watched(modal);
        auto* deadline = new QTimer(&ModalDeadlines());
        deadline->setSingleShot(true);
        QObject::connect(deadline, &QTimer::timeout, [watched] {
            if (watched && watched->isVisible())
                CloseModalsDownTo(watched, "a dialog waited for its answer too long");
        });
        deadline->start(ModalDeadlineMs);
        act(modal);
        if (::testing::Test::HasFatalFailure() && watched && watched->isVisible())
            CloseModalsDownTo(watched, "an assertion failed while the dialog waited for its answer");
    });
    timer->start();
}
