/*
 * Checks TReportListDlg and FillReportMenu. The dialog lists the report templates registered in
 * the Report table for an order or a selection, and prints them, previews them or saves them as
 * PDF; FillReportMenu offers the same entries in a drop-down. The fixture opens the report
 * database (a Postgres server when TTestDatabase asks for one, otherwise an SQLite file in
 * Folder), creates the table and builds order П-5 with one position. AddReport then adds template
 * files and their rows. Open replaces the dialog's PrintPages and ShowPreview hooks, so printing
 * only records each report's first memo text and copy count. TScriptedMessages records the message
 * boxes and answers them.
 */
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "catalog/catalog_schema.h"
#include "data_catalog/demo_engine_fixture.h"
#include "model/order.h"
#include "model/order_json.h"
#include "model/selection.h"
#include "platform/db/database.h"
#include "platform/db/ui/data_grid.h"
#include "platform/report/memo_view.h"
#include "platform/report/prepared_report.h"
#include "reports/dm_report.h"
#include "reports/ui/report_list_dlg.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"
#include "support/widget_shots.h"

namespace {

// П-5 is what [_ORDER_NO] prints, so a template titled Счет prints Счет П-5 as its first text.
const char* const OrderJson = R"({
  "No": "П-5", "Customer": "Петров", "Currency": 1, "NDSTax": 20, "ProfSys": "K9", "FurnSys": "100",
  "FurnColor": "SR", "FalzType": 101, "DornType": 201, "StulpType": 301, "OpenType": 401,
  "Positions": [{"PosNo": "001", "Name": "Окно спальня", "Figure": 0, "B": 700, "H": 1400,
                 "Fittings": {"Sashes": [{"MainComplect": "K100-PO-L", "HandleComplect": "H100-OK"}]}}]})";

// Builds a one-page template whose first memo prints the title followed by the order number, and
// whose master-data band repeats a memo over frdOrderPosSpec; each report is told apart by its
// first text.
QByteArray TemplateText(const QString& title)
{
    return QStringLiteral("<diravir-report><page size=\"A5\" margins=\"10\">"
                          "<band kind=\"report-title\" height=\"10\"><memo width=\"100\" height=\"8\">%1 [_ORDER_NO]</memo></band>"
                          "<band kind=\"master-data\" source=\"frdOrderPosSpec\" height=\"8\">"
                          "<memo width=\"100\" height=\"8\">[_POS_NAME]</memo></band></page></diravir-report>")
        .arg(title)
        .toUtf8();
}

struct TPrinted
{
    QString Title;
    int Copies;
    friend bool operator==(const TPrinted&, const TPrinted&) = default;
};

class ReportListDlgTest : public TDemoEngineTest
{
protected:
    void SetUp() override
    {
        // TScriptedMessages::Current is shared, so answers and shown messages left by an earlier
        // test are cleared first.
        TScriptedMessages::Current().Clear();
        if (TTestDatabase::Postgres())
            ReportDb.OpenUrl(Server.Url());
        else
            ReportDb.Open(Folder.filePath(QStringLiteral("Report.sqlite")), true);
        // The rows below are inserted by position, so the six values in AddReport follow this
        // table's column order.
        ReportDb.EnsureTable(ReportTableDef());
        TNewOrderDefaults defaults;
        defaults.ProfWidth = 70;
        defaults.ProfThickness = 70;
        const TOrderInput input = ReadOrderInput(OrderJson, defaults);
        ApplyOrderHeader(Order, input, defaults);
        TakeSnapshot(Order.Currencies);
        // Builds the order's only position from the first position of the JSON.
        BuildPosition(Order.AddPosition(), input.Positions.front());
    }
    void TearDown() override { ReportDb.Close(); }

    // A template file in the report folder (its name as written) and its row.
    void AddReport(const QString& name, const QString& file, int marked, int copies, int group = OrderReportGroup, int use = 1,
                   bool writeFile = true)
    {
        if (writeFile) {
            // Creates subfolders for names such as sub/Spec.xml.
            QDir(Folder.path()).mkpath(QFileInfo(Folder.filePath(file)).path());
            QFile f(Folder.filePath(file));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(TemplateText(name));
        }
        QSqlQuery q(ReportDb.Handle());
        q.prepare(QStringLiteral("INSERT INTO \"Report\" VALUES (?, ?, ?, ?, ?, ?)"));
        // Stores the file as % followed by the name upper-cased with backslashes, e.g.
        // sub/Spec.xml becomes %SUB\SPEC.XML; the missing-file messages below expect the whole
        // resolved path in upper case.
        for (const QVariant& v : {QVariant(name), QVariant((QLatin1Char('%') + file).toUpper().replace(QLatin1Char('/'), QLatin1Char('\\'))),
                                  QVariant(marked), QVariant(copies), QVariant(group), QVariant(use)})
            q.addBindValue(v);
        ASSERT_TRUE(q.exec());
    }

    std::unique_ptr<TReportListDlg> Open(const TReportDocument& document)
    {
        // The dialog reads templates from Folder.path(), where AddReport wrote them.
        auto dlg = std::make_unique<TReportListDlg>(Module, ReportDb, Folder.path());
        dlg->LoadList(document);
        // Replaces real printing by recording the first text and the copy count; the name argument
        // is ignored.
        dlg->PrintPages = [this](const TPreparedReport& report, const QString&, int copies) {
            Printed.push_back({FirstText(report), copies});
        };
        dlg->ShowPreview = [this](const TPreparedReport& report, const QString&) { Previewed << FirstText(report); };
        return dlg;
    }

    // Returns the shown text of the first memo on the first page, which in TemplateText is the
    // title line, or an empty string when there is none.
    static QString FirstText(const TPreparedReport& report)
    {
        for (const auto& view : report.Pages.at(0).Objects)
            if (const auto* memo = dynamic_cast<const TMemoView*>(view.get()))
                return memo->ShownText();
        return {};
    }

    // Column 2 holds the names; the tests read column 0 as the print check and column 1 as the
    // copy count.
    static QStringList Names(TReportListDlg& dlg)
    {
        QStringList names;
        for (int row = 0; row < dlg.Grid->model()->rowCount(); ++row)
            names << dlg.Grid->model()->index(row, 2).data().toString();
        return names;
    }

    QTemporaryDir Folder;
    TTestDatabase Server;
    TDatabase ReportDb{QStringLiteral("OMDB_ReportListTest")};
    TDM_Report Module;
    TokfOrder Order;
    std::vector<TPrinted> Printed;
    QStringList Previewed;
};

TEST_F(ReportListDlgTest, ListsTheDocumentsKindAndUnusedOnesOnlyOnRequest)
{
    AddReport(QStringLiteral("Счет"), QStringLiteral("invoice.xml"), 1, 1);
    AddReport(QStringLiteral("Старый счет"), QStringLiteral("old.xml"), 0, 1, OrderReportGroup, 0);
    AddReport(QStringLiteral("Материалы выборки"), QStringLiteral("sel.xml"), 1, 1, SelectionReportGroup);
    auto dlg = Open({&Order, nullptr});
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Печать"));
    // Only the used template of the order group is listed; the unused one and the selection
    // template are left out.
    EXPECT_EQ(Names(*dlg), QStringList({"Счет"}));
    EXPECT_EQ(dlg->Grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Печать"));
    EXPECT_EQ(dlg->Grid->model()->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_FALSE(dlg->OptionsBut->isEnabled());
    EXPECT_TRUE(dlg->PreviewBut->isDefault());
    // Showing all adds the unused template, but still nothing from another group.
    dlg->ShowAllCheck->setChecked(true);
    EXPECT_EQ(Names(*dlg), QStringList({"Счет", "Старый счет"}));

    TokfOrderSelection selection;
    // A document holding only a selection lists the selection group instead.
    EXPECT_EQ(Names(*Open({nullptr, &selection})), QStringList({"Материалы выборки"}));
}

TEST_F(ReportListDlgTest, CopiesAndMarksLastWhileTheDialogIsOpen)
{
    AddReport(QStringLiteral("Спецификация"), QStringLiteral("sub/Spec.xml"), 0, 1);
    {
        auto dlg = Open({&Order, nullptr});
        QAbstractItemModel* m = dlg->Grid->model();
        // Edits the copy count and the mark through the model, as a user would in the grid.
        ASSERT_TRUE(m->setData(m->index(0, 1), QStringLiteral("3"), Qt::EditRole));
        ASSERT_TRUE(m->setData(m->index(0, 0), Qt::Checked, Qt::CheckStateRole));
        // Prints the current template with the edited three copies.
        dlg->PrintButClick();
        EXPECT_EQ(Printed, std::vector<TPrinted>({{QStringLiteral("Спецификация П-5"), 3}}));
        // Group print sends the one marked template again, which makes two entries.
        dlg->PrintGroupButClick();
        EXPECT_EQ(Printed.size(), 2u);
        dlg->PreviewButClick();
        EXPECT_EQ(Previewed, QStringList({"Спецификация П-5"}));
        dlg->reject();
    }
    // A new dialog shows copies 1 and no mark again, so the edits lasted only while the first
    // dialog was open.
    auto again = Open({&Order, nullptr});
    EXPECT_EQ(again->Grid->model()->index(0, 1).data().toString(), QStringLiteral("1"));
    EXPECT_EQ(again->Grid->model()->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    // No message box was shown at any of these steps.
    EXPECT_TRUE(TScriptedMessages::Current().Texts().isEmpty()) << TScriptedMessages::Current().Texts().join(QLatin1Char('|')).toStdString();
}

struct TGroupCase
{
    int Answer;       // to the question about the missing file
    int PrintedCount; // templates printed
};

class ReportGroupPrint : public ReportListDlgTest, public ::testing::WithParamInterface<TGroupCase>
{
};

TEST_P(ReportGroupPrint, AMissingTemplateAsksWhetherToGoOn)
{
    AddReport(QStringLiteral("Первый"), QStringLiteral("first.xml"), 1, 2);
    // Marked but without its file, so group print meets it between the two other marked templates.
    AddReport(QStringLiteral("Второй"), QStringLiteral("second.xml"), 1, 1, OrderReportGroup, 1, false);
    AddReport(QStringLiteral("Не в группе"), QStringLiteral("other.xml"), 0, 1);
    AddReport(QStringLiteral("Третий"), QStringLiteral("third.xml"), 1, 1);
    auto dlg = Open({&Order, nullptr});
    // Row 2 is the unmarked template; the last assertion shows that group print leaves the current
    // row there.
    dlg->Grid->setCurrentIndex(dlg->Grid->model()->index(2, 2));
    // The scripted answer given to the question about the missing file.
    TScriptedMessages::Current().Answer(GetParam().Answer);
    dlg->PrintGroupButClick();
    const std::vector<TPrinted> all = {{QStringLiteral("Первый П-5"), 2}, {QStringLiteral("Третий П-5"), 1}};
    // With answer 1, printing goes on to Третий. With answers 2 and 0, only Первый is printed,
    // since it came before the question.
    EXPECT_EQ(Printed, std::vector<TPrinted>(all.begin(), all.begin() + GetParam().PrintedCount));
    ASSERT_EQ(TScriptedMessages::Current().Shown().size(), 1u);
    EXPECT_EQ(TScriptedMessages::Current().Shown().front().Kind, QStringLiteral("Question"));
    EXPECT_EQ(TScriptedMessages::Current().Texts().first(),
              QStringLiteral("Невозможно найти файл отчета!\r\n") + QDir(Folder.path()).filePath(QStringLiteral("SECOND.XML")).toUpper());
    EXPECT_EQ(dlg->Grid->currentIndex().row(), 2);
}

// Each case pairs a scripted answer with how many of the two printable templates come out.
INSTANTIATE_TEST_SUITE_P(Answers, ReportGroupPrint,
                         ::testing::Values(TGroupCase{1, 2}, TGroupCase{2, 1}, TGroupCase{0, 1}));

TEST_F(ReportListDlgTest, NothingMarkedPrintsNothingAndAMissingFileIsNamed)
{
    AddReport(QStringLiteral("Счет"), QStringLiteral("invoice.xml"), 0, 1);
    AddReport(QStringLiteral("Пропавший"), QStringLiteral("gone.xml"), 0, 1, OrderReportGroup, 1, false);
    auto dlg = Open({&Order, nullptr});
    // No template is marked, so nothing prints and no question is asked, even though one file is
    // missing.
    dlg->PrintGroupButClick();
    EXPECT_TRUE(Printed.empty());
    EXPECT_TRUE(TScriptedMessages::Current().Shown().empty());

    dlg->Grid->setCurrentIndex(dlg->Grid->model()->index(1, 2));
    // Previewing the missing current template shows an error naming the file, worded unlike the
    // group-print question, and previews nothing.
    dlg->PreviewButClick();
    EXPECT_EQ(TScriptedMessages::Current().Texts(),
              QStringList{QStringLiteral("Невозможно найти файл отчета!\r\nФайл: %1.")
                              .arg(QDir(Folder.path()).filePath(QStringLiteral("GONE.XML")).toUpper())});
    EXPECT_TRUE(Previewed.isEmpty());

    // The current template saved as PDF where the user says.
    dlg->Grid->setCurrentIndex(dlg->Grid->model()->index(0, 2));
    const QString pdf = Folder.filePath(QStringLiteral("счет.pdf"));
    QString proposed;
    // Replaces the file prompt: it receives the proposed name and returns where to write.
    dlg->AskPdfFile = [&](const QString& name) {
        proposed = name;
        return pdf;
    };
    dlg->PdfButClick();
    // The proposed name begins with the report's first text, Счет П-5.
    EXPECT_TRUE(QFileInfo(proposed).fileName().startsWith(QStringLiteral("Счет П-5"))) << proposed.toStdString();
    // More than 1000 bytes shows that a real document was written, not an empty file.
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
}

TEST_F(ReportListDlgTest, ThePrintButtonsDropDownPreviewsAnOfferedTemplateAtOnce)
{
    AddReport(QStringLiteral("Счет & акт"), QStringLiteral("invoice.xml"), 0, 1);
    AddReport(QStringLiteral("Старый счет"), QStringLiteral("old.xml"), 0, 1, OrderReportGroup, 0);
    AddReport(QStringLiteral("Смета"), QStringLiteral("estimate.xml"), 0, 1);
    // Returns all three rows of the group in insertion order, the unused one included:
    // entries.at(2) is Смета.
    const std::vector<TReportEntry> entries = RegisteredReports(ReportDb, OrderReportGroup);
    QStringList chosen;
    int listsOpened = 0;
    QMenu menu;
    // The first callback receives the chosen entry; the second opens the full list.
    FillReportMenu(menu, entries, [&](const TReportEntry& e) { chosen << e.Name; }, [&] { ++listsOpened; });
    QStringList captions;
    for (QAction* a : menu.actions())
        captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
    // An ampersand of a name is shown, not taken for a mnemonic; unoffered templates are left out.
    EXPECT_EQ(captions, QStringList({"Счет && акт", "Смета", "-", "&Печать..."}));
    // Action 1 is Смета and action 3 the Печать... item, after the separator at 2.
    menu.actions().at(1)->trigger();
    menu.actions().at(3)->trigger();
    EXPECT_EQ(chosen, QStringList({"Смета"}));
    EXPECT_EQ(listsOpened, 1);

    // The chosen entry previewed by a list that is never shown.
    auto dlg = Open({&Order, nullptr});
    // Previews a single entry while the dialog itself stays hidden.
    dlg->PreviewEntry(entries.at(2));
    EXPECT_EQ(Previewed, QStringList({"Смета П-5"}));
    EXPECT_FALSE(dlg->isVisible());

    QMenu empty;
    FillReportMenu(empty, {}, [](const TReportEntry&) {}, [] {});
    // With no entries the menu still has three actions, and the first is a disabled notice.
    ASSERT_EQ(empty.actions().size(), 3);
    EXPECT_FALSE(empty.actions().at(0)->isEnabled());
    EXPECT_EQ(empty.actions().at(0)->text(), QStringLiteral("Нет отчетов для печати"));
}

} // namespace

// The dialog over the shipped templates, as a person sees it (see support/shots.h).
DIRAVIR_SHOT_F(ReportListDlgTest, ReportList)
{
    // The shipped reports.csv has a header line, then one report per line: name, file, marked,
    // copies, group and use, separated by commas.
    QFile list(QStringLiteral(DIRAVIR_DATA_DIR "/reports/reports.csv"));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(1);
    for (const QString& line : lines) {
        const QStringList cells = line.split(QLatin1Char(','));
        // No files are written; only the rows matter for the picture of the list.
        AddReport(cells.at(0), cells.at(1), cells.at(2).toInt(), cells.at(3).toInt(), cells.at(4).toInt(), cells.at(5).toInt(), false);
    }
    auto dlg = Open({&Order, nullptr});
    // Sets the second row's copies to 2 so the picture shows an edited count.
    dlg->Grid->model()->setData(dlg->Grid->model()->index(1, 1), QStringLiteral("2"), Qt::EditRole);
    Shot(*dlg, QStringLiteral("report_list_order"));
}
