#pragma once

#include <QMdiSubWindow>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <utility>

#include "config/setup.h"
#include "config/window_requests.h"
#include "support/demo_order.h"
#include "support/registry_fixture.h"
#include "windows/child_factory.h"
#include "windows/main_form.h"
#include "windows/order_list_form.h"
#include "windows/order_selection_form.h"

// The frame over the order storage of TRegistryFixture, with settings without a file, whose
// factory makes registry and selection windows; orders asked to open are only recorded, and the
// selection windows' dialogs answer from the fixture's script.
class TRegistryWindowFixture : public TRegistryFixture
{
protected:
    class TFactory : public TChildFactory
    {
    public:
        explicit TFactory(QStringList& opened) : Opened(opened) {}
        TChildWindow* NewOrderWindow(TMainForm&) override { return nullptr; }
        TChildWindow* NewSelectionWindow(TMainForm& frame, TChildWindow* source) override
        {
            TOrderSelectionForm* form = NewOrderSelectionForm(frame, source);
            form->HeaderDialog = [this](TokfOrderSelection& selection, bool&) {
                ++HeaderRuns;
                return HeaderAnswer && HeaderAnswer(selection);
            };
            form->ChooseOrderFiles = [this] { return std::exchange(OrderFiles, {}); };
            Selections << form;
            return form;
        }
        TChildWindow* NewRegistryWindow(TMainForm& frame) override
        {
            auto* form = new TOrderListForm(frame);
            form->OpenOrder = [this](const QString& path) { Opened << path; };
            return form;
        }
        QStringList& Opened;
        // The selection windows' dialogs: the header edits the selection and confirms when
        // HeaderAnswer says so; the orders dialog returns the next files once.
        std::function<bool(TokfOrderSelection&)> HeaderAnswer;
        int HeaderRuns = 0;
        QStringList OrderFiles;
        QList<QPointer<TOrderSelectionForm>> Selections;
    };

    void SetUp() override
    {
        TRegistryFixture::SetUp();
        ASSERT_TRUE(SettingsDir.isValid());
        Settings = FilelessSettings(SettingsDir.path());
        InstallSetup(Settings.get());
        TFrameSettings frame;
        frame.ConfigName = QStringLiteral("Демо");
        frame.OrdersFolder = OrdersDir();
        frame.SelectionsFolder = StartConfig().SelectionsDir;
        Frame = std::make_unique<TMainForm>(frame);
        Frame->SetChildFactory(&Factory);
        Frame->resize(1100, 760);
        Frame->show();
        // Shortcuts reach only the active window.
        Frame->activateWindow();
        QTest::qWaitForWindowActive(Frame.get());
    }
    void TearDown() override
    {
        Frame.reset();
        InstallSetup(nullptr);
        TRegistryFixture::TearDown();
    }

    // The registry window, opened as the frame opens it.
    TOrderListForm* OpenRegistry()
    {
        Frame->HandleDeferred(WM_OPENREGISTRY);
        TChildWindow* child = Frame->ActiveChild();
        return child ? dynamic_cast<TOrderListForm*>(child) : nullptr;
    }
    // Order files registered through the core, one per number.
    void RegisterOrders(const QStringList& numbers)
    {
        QStringList paths;
        for (const QString& no : numbers)
            paths << SaveOrder(no + QStringLiteral(".kfo370"), no);
        ASSERT_EQ(RegisterOrderFiles(Registry(), paths), numbers.size());
        TScriptedMessages::Current().Clear();
    }

    QTemporaryDir SettingsDir;
    std::unique_ptr<TokfSetup> Settings;
    QStringList Opened;
    TFactory Factory{Opened};
    std::unique_ptr<TMainForm> Frame;
};
