/*
 * Provides a gtest fixture that runs real order windows inside a main frame. Suite setup imports
 * the demo catalogue into a temporary store once, connects a data module to it and registers the
 * fittings engine. Per-test setup makes scratch folders, installs fresh settings, empties the
 * order registry and shows a new frame whose child factory is TFactory. TFactory builds ordinary
 * order forms but replaces their header, position and fittings dialogs with lambdas that call back
 * into the test through Test. TearDown queues answers to the save questions and closes all
 * windows, then destroys the frame and removes the global settings.
 */
#pragma once

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

#include "catalog/catalog_import.h"
#include "catalog/data_module.h"
#include "config/setup.h"
#include "engine/engine_hooks.h"
#include "engine/fittings_engine.h"
#include "foundation/formats.h"
#include "model/order.h"
#include "model/order_files.h"
#include "model/order_json.h"
#include "model/pricing.h"
#include "support/scripted_messages.h"
#include "windows/child_factory.h"
#include "windows/main_form.h"
#include "windows/order_form.h"

// Lets gtest print QString values as quoted text in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// The texts of the boxes shown so far.
inline QStringList Boxes() { return TScriptedMessages::Current().Texts(); }

// Order windows in a frame over the demo catalogue with the real engine, an order registry of
// their own, settings that were never loaded from a file and a scratch orders folder. The
// dialogs of the windows are scripted: the header dialog runs `Header` (when set) and the
// position dialogs add the next reference position.
class OrderWindowTest : public ::testing::Test
{
public:
    // Runs once per suite: the imported catalogue and the connected data module live in static
    // members that every test shares.
    static void SetUpTestSuite()
    {
        Store = std::make_unique<QTemporaryDir>();
        // The catalogue is imported to the same "cat" path that Connect is given below.
        ImportCatalog(QStringLiteral(DIRAVIR_DATA_DIR "/catalog"), Store->filePath(QStringLiteral("cat")));
        Dm = std::make_unique<TDM>();
        Dm->Connect(Store->filePath(QStringLiteral("cat")), Store->filePath(QStringLiteral("Registry")),
                    Store->filePath(QStringLiteral("Report")));
        Dm->OpenCatalogTables();
        Engine::RegisterFittingsEngine();
        // The engine's debug mode reads as off for the whole suite; TearDownTestSuite clears this
        // source again.
        Engine::SetDebugModeSource([] { return false; });
    }
    static void TearDownTestSuite()
    {
        // The global engine hooks are cleared before the data module and the store are destroyed.
        Engine::SetDebugModeSource({});
        RegisterFittingsCalculator(nullptr);
        Dm.reset();
        Store.reset();
    }

protected:
    void SetUp() override
    {
        // Each test gets its own Dir, so files written by one test never reach the next.
        ASSERT_TRUE(Dir.isValid());
        for (const char* folder : {"Orders", "Archive", "Foreign"})
            QDir(Dir.path()).mkpath(QString::fromLatin1(folder));
        // The global orders folder points at this test's Orders; TearDown sets it back to empty.
        SetOrdersFolder(Folder("Orders"));
        // Settings start from a default start config, and the defaults below are set explicitly
        // instead of being read from a file.
        Settings = std::make_unique<TokfSetup>(TStartConfig());
        TokfSetup& s = *Settings;
        s.CurCurrency = 1;
        s.NDSTax = 20;
        s.TotalNDS = true;
        s.DefFurnSys = QStringLiteral("100");
        s.DefProfSys = QStringLiteral("K9");
        s.DefHandle = QStringLiteral("H100-OK");
        s.DefFalzType = 101;
        s.DefDornType = 201;
        s.DefStulpFalzType = 301;
        s.DefFlugelType = 401;
        s.DefMaterial = 1;
        InstallSetup(Settings.get());
        // The registry table is static and shared by all tests, so it is emptied before each one.
        ClearRegistry();
        Formats().Reset();
        TScriptedMessages::Current().Clear();

        TFrameSettings settings;
        settings.ConfigName = QStringLiteral("Демо");
        settings.OrdersFolder = Folder("Orders");
        settings.SelectionsFolder = Folder("Selection");
        Frame = std::make_unique<TMainForm>(settings);
        Frame->SetChildFactory(&Factory);
        Frame->resize(1100, 760);
        Frame->show();
        // The factory's dialog hooks dereference Test, so Test must be set before the first order
        // window is made.
        Factory.Test = this;
    }

    void TearDown() override
    {
        // Whatever the test left unsaved goes: "No" to every save question.
        TScriptedMessages::Current().Clear();
        // The queue holds ten answers, enough for up to ten save questions.
        for (int i = 0; i < 10; ++i)
            TScriptedMessages::Current().Answer(2);
        Frame->CloseAllItemClick();
        Frame.reset();
        // Lets pending events run before the settings, the orders folder and the pricing context
        // are removed.
        QApplication::processEvents();
        InstallSetup(nullptr);
        SetOrdersFolder(QString());
        SetPricingContext({});
        TScriptedMessages::Current().Clear();
    }

    // Returns paths with native separators; OrderPath builds on Folder in the same way.
    QString Folder(const char* name) const { return QDir::toNativeSeparators(Dir.filePath(QString::fromLatin1(name))); }
    QString OrderPath(const char* folder, const QString& name) const
    {
        return QDir::toNativeSeparators(QDir(Folder(folder)).filePath(name));
    }

    // Deletes the first row until none remain. The table is opened if it was closed and is always
    // left closed.
    static void ClearRegistry()
    {
        TTable& t = Dm->T_OrderList;
        if (!t.Active())
            t.Open();
        while (!t.IsEmpty()) {
            t.First();
            t.Delete();
        }
        t.Close();
    }
    // Reads one field of every registry row, in table order, and closes the table again.
    static QStringList RegistryColumn(const char* field)
    {
        TTable& t = Dm->T_OrderList;
        t.Open();
        QStringList values;
        for (t.First(); !t.Eof(); t.Next())
            values << t.FieldByName(QString::fromLatin1(field)).AsString();
        t.Close();
        return values;
    }

    // A new order window as "Новый" makes it (its header request is not run).
    TOrderForm* NewWindow()
    {
        // NewOrder gets its window through Factory, so the window has the scripted dialogs.
        Frame->NewOrder();
        return ActiveForm();
    }
    // Returns null when the active child is not an order form; callers assert on the result.
    TOrderForm* ActiveForm() const { return dynamic_cast<TOrderForm*>(Frame->ActiveChild()); }

    // The positions of the reference documents, built by the engine, appended to the order.
    static void AddReferencePositions(TokfOrder& order, int count, int first = 0)
    {
        // Only names of the form ref-<digits>-<word>.json are kept, sorted by name, so a given
        // index always picks the same reference document.
        const QStringList files = QDir(QStringLiteral(DIRAVIR_DATA_DIR "/orders"))
                                      .entryList({QStringLiteral("ref-*.json")}, QDir::Files, QDir::Name)
                                      .filter(QRegularExpression(QStringLiteral("^ref-\\d+-[^.]+\\.json$")));
        // The pricing context points at this order's currencies while BuildPosition runs; TearDown
        // resets it.
        SetPricingContext({order.Currency, order.NDSTax, &order.Currencies});
        for (int i = 0; i < count; ++i) {
            // The index wraps with modulo, so a count or start past the end reuses documents from
            // the first one.
            QFile file(QStringLiteral(DIRAVIR_DATA_DIR "/orders/") + files.at((first + i) % files.size()));
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            const TOrderInput input = ReadOrderInput(file.readAll(), {});
            TokfConstruction& p = order.AddPosition();
            BuildPosition(p, input.Positions.front());
            // PosNo is the position count after the add, zero-padded to three digits: the third
            // position added becomes "003".
            p.PosNo = QStringLiteral("%1").arg(order.PositionCount(), 3, 10, QLatin1Char('0'));
        }
    }

    // A saved order file with a number and positions, as another session left it.
    QString WriteOrderFile(const QString& path, const QString& number, int positions)
    {
        TokfOrder order;
        order.No = number;
        order.Currency = 1;
        order.NDSTax = 20;
        TakeSnapshot(order.Currencies);
        AddReferencePositions(order, positions);
        EXPECT_TRUE(order.SaveToFile(path));
        return path;
    }

    // The frame's file dialogs answer with this path (empty: cancelled), recording their titles.
    void AnswerFileDialogs(const QString& path)
    {
        // The title of every dialog shown is recorded in DialogTitles, even when the dialog is
        // cancelled.
        Frame->RunFileDialog = [this, path](QFileDialog& dialog) {
            DialogTitles << dialog.windowTitle();
            if (path.isEmpty())
                return false;
            dialog.selectFile(path);
            return true;
        };
    }

    struct TFactory : TChildFactory
    {
        TChildWindow* NewOrderWindow(TMainForm& frame) override
        {
            TOrderForm* form = NewOrderForm(frame);
            // Counts each run and clears priceChanged first; when no Header is set, the dialog
            // reports cancel.
            form->HeaderDialog = [this](TokfOrder& order, bool& priceChanged) {
                ++Test->HeaderRuns;
                priceChanged = false;
                return Test->Header ? Test->Header(order, priceChanged) : false;
            };
            // Fills p from the next reference document in turn, built in a scratch order with the
            // same currency data. Its PosNo is the current count plus one, padded to three digits.
            form->PositionDialog = [this](TokfConstruction& p) {
                TokfOrder scratch;
                scratch.Currency = p.Order->Currency;
                scratch.Currencies = p.Order->Currencies;
                AddReferencePositions(scratch, 1, Test->NextReference++);
                p.Assign(scratch.Position(0));
                p.PosNo = QStringLiteral("%1").arg(p.Order->PositionCount() + 1, 3, 10, QLatin1Char('0'));
                return true;
            };
            // When no Fittings is set, the dialog accepts and leaves the position unchanged.
            form->FittingsDialog = [this](TokfConstruction& p) {
                ++Test->FittingsRuns;
                return Test->Fittings ? Test->Fittings(p) : true;
            };
            return form;
        }
        TChildWindow* NewSelectionWindow(TMainForm& frame, TChildWindow* source) override
        {
            // Selection and registry windows come from the application's own factory, unchanged.
            return App.NewSelectionWindow(frame, source);
        }
        TChildWindow* NewRegistryWindow(TMainForm& frame) override { return App.NewRegistryWindow(frame); }
        TAppChildFactory App;
        OrderWindowTest* Test = nullptr;
    };

    // Static inline members shared by every test in the suite, created in SetUpTestSuite and
    // released in TearDownTestSuite.
    static inline std::unique_ptr<QTemporaryDir> Store;
    static inline std::unique_ptr<TDM> Dm;
    QTemporaryDir Dir;
    std::unique_ptr<TokfSetup> Settings;
    std::unique_ptr<TMainForm> Frame;
    TFactory Factory;
    // Tests assign Header and Fittings to script dialog results, and the counters below record how
    // often each dialog ran.
    std::function<bool(TokfOrder&, bool&)> Header;
    std::function<bool(TokfConstruction&)> Fittings;
    int HeaderRuns = 0;
    int FittingsRuns = 0;
    // Advances with each scripted position dialog, so each new position uses the next reference
    // document.
    int NextReference = 0;
    QStringList DialogTitles;
};
