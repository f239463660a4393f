/*
 * Runs all tests offscreen unless another platform is set, with scripted message boxes installed
 * for the whole run.
 */
#include <QGuiApplication>
#include <gtest/gtest.h>

#include "support/scripted_messages.h"
#include "support/shots.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // After InitGoogleTest, so that PrepareShots sees the list and filter flags given on the
    // command line.
    PrepareShots();
    TScriptedMessages messages;
    InstallMessageHandler(&messages);
    const int rc = RUN_ALL_TESTS();
    InstallMessageHandler(nullptr);
    return rc;
}
