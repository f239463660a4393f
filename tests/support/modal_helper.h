#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

// Owns the actions still waiting for their dialog. One left over when a test ends belongs to that
// test: the test program drops it and fails, instead of letting it press buttons in a dialog of a
// later test (see widgets_main.cpp).
inline QObject& PendingModalActions()
{
    static QObject holder;
    return holder;
}

// Runs `act` on the next modal dialog that opens (polling the event loop), so a test can look at
// a box and press one of its buttons while the code under test waits in exec().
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
        act(modal);
    });
    timer->start();
}
