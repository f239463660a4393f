/*
 * Entry point of the widget test executables. It picks the offscreen platform unless one is named
 * and lets shots replace the tests when asked. It fails any test that leaves modal actions
 * pending, and answers message boxes through scripted messages for the whole run.
 */
#include <QApplication>
#include <gtest/gtest.h>

#include "support/modal_helper.h"
#include "support/scripted_messages.h"
#include "support/shots.h"

namespace {

// A modal action that never met its dialog would otherwise act in the next test that opens one.
class TLeftoverModalActions : public ::testing::EmptyTestEventListener
{
    void OnTestEnd(const ::testing::TestInfo& test) override
    {
        int waiting = 0;
        // Only timers still active count as unmet actions; every timer is deleted either way, so
        // none fires in a later test.
        for (QTimer* timer : PendingModalActions().findChildren<QTimer*>()) {
            waiting += timer->isActive() ? 1 : 0;
            delete timer;
        }
        qDeleteAll(ModalDeadlines().findChildren<QTimer*>());
        if (waiting > 0)
            ADD_FAILURE() << test.test_suite_name() << "." << test.name() << " left " << waiting
                          << " modal action(s) waiting for a dialog that never opened";
    }
};

} // namespace

int main(int argc, char** argv)
{
    // Set before the QApplication exists, since the platform is read when it is constructed.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    PrepareShots();
    ::testing::UnitTest::GetInstance()->listeners().Append(new TLeftoverModalActions);
    TScriptedMessages messages;
    InstallMessageHandler(&messages);
    const int rc = RUN_ALL_TESTS();
    InstallMessageHandler(nullptr);
    return rc;
}
