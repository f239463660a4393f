/*
 * Drives the report designer form through its public members in widget tests. Each test gets a
 * fresh form over a temporary report folder, with one extra object kind registered and the file
 * dialog scripted. The dialog hook records the folder the dialog opened in, then selects the path
 * held in Answer, or cancels when Answer is empty. Tests edit the template through the editor and
 * call CheckNow to get the message list, the marked line and the preview page count. TearDown
 * clears the modified flag before closing so that the close does not stop on the save question,
 * then unregisters the kind.
 */
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "platform/report/report.h"
#include "platform/report/report_object_kinds.h"
#include "platform/report/shape_views.h"
#include "platform/report/ui/report_designer.h"
#include "platform/report/ui/report_pages_view.h"
#include "support/scripted_messages.h"

namespace {

// A kind a higher layer registers, as the reports register the position sketch.
class TStampView : public TRectView
{
public:
    // Matches the kind name registered in SetUp; an inserted object of this kind is written as a
    // <stamp .../> element.
    QString Kind() const override { return QStringLiteral("stamp"); }
    // Copies the derived type, so a cloned stamp stays a TStampView and is not cut down to a plain
    // rectangle view.
    std::unique_ptr<TReportView> Clone() const override { return std::make_unique<TStampView>(*this); }
};

class DesignerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The scripted message service is reached through Current(), so answers and shown messages
        // from earlier tests are cleared first.
        TScriptedMessages::Current().Clear();
        // Registered before the form is created; the palette test expects this kind listed last,
        // after the built-in objects.
        TReportObjectKinds::Register({QStringLiteral("stamp"), QStringLiteral("Stamp"), QStringLiteral("Вставить штамп"), QImage(),
                                      [] { return std::unique_ptr<TReportView>(new TStampView); }});
        // The form is given the temporary folder; the save test checks that the file dialog opens
        // there.
        Designer = new TReportDesignerForm(Folder.path());
        // Replaces running the modal dialog: returning false acts as a cancel, and returning true
        // after selecting Answer acts as an accept.
        Designer->RunFileDialog = [this](QFileDialog& dialog) {
            DialogFolder = dialog.directory().absolutePath();
            if (Answer.isEmpty())
                return false;
            dialog.selectFile(Answer);
            return true;
        };
    }

    void TearDown() override
    {
        // Designer is a QPointer, so it is null when a test has already destroyed the form, as
        // AsksBeforeLosingChanges does.
        if (Designer) {
            // Clearing the modified flag keeps close from asking whether to save a template the
            // test changed.
            Designer->Editor()->document()->setModified(false);
            Designer->close();
        }
        TReportObjectKinds::Unregister(QStringLiteral("stamp"));
    }

    QString Text() const { return Designer->Editor()->toPlainText(); }
    // Reads row 0, which must exist; tests use it for the result of the last check.
    QString FirstMessage() const { return Designer->MessageList()->item(0)->text(); }

    // Puts the cursor at the start of the first line whose trimmed text begins with the given
    // prefix.
    void PutCursorOnLine(const QString& startingWith)
    {
        for (QTextBlock b = Designer->Editor()->document()->begin(); b.isValid(); b = b.next())
            if (b.text().trimmed().startsWith(startingWith)) {
                Designer->Editor()->setTextCursor(QTextCursor(b));
                return;
            }
        // FAIL returns only from this helper; the calling test goes on with the cursor where it
        // was.
        FAIL() << "no line " << startingWith.toStdString();
    }

    QTemporaryDir Folder;
    QPointer<TReportDesignerForm> Designer;
    // Empty means the scripted dialog cancels.
    QString Answer;
    QString DialogFolder;
};

TEST_F(DesignerTest, StartsWithASoundNewTemplateAndItsPreview)
{
    // [*] is the Qt placeholder where the window shows its modified mark.
    EXPECT_EQ(Designer->windowTitle(), QStringLiteral("Дизайнер отчетов - Новый отчет[*]"));
    EXPECT_FALSE(Designer->Modified());
    EXPECT_EQ(FirstMessage(), QStringLiteral("Ошибок нет"));
    EXPECT_EQ(Designer->PagesView()->PagesShown(), 1);
    EXPECT_TRUE(Text().contains(QStringLiteral("<diravir-report version=\"1\" title=\"Новый отчет\">")));
}

// The palette offers every band and every registered kind of object, the later ones included.
TEST_F(DesignerTest, PaletteListsBandsAndEveryRegisteredObject)
{
    QTreeWidget* palette = Designer->Palette();
    // Two groups: the bands first, then the objects.
    ASSERT_EQ(palette->topLevelItemCount(), 2);
    EXPECT_EQ(palette->topLevelItem(0)->childCount(), 13);
    QStringList objects;
    for (int i = 0; i < palette->topLevelItem(1)->childCount(); ++i)
        objects << palette->topLevelItem(1)->child(i)->text(0);
    EXPECT_EQ(objects, (QStringList{"Вставить текст", "Вставить рисунок", "Вставить линию", "Вставить прямоугольник",
                                    "Вставить штамп"}));
}

TEST_F(DesignerTest, InsertsBandsBetweenBandsAndObjectsIntoTheBandAtTheCursor)
{
    // The stamp goes inside the report-title band on the cursor's line, named Stamp1 and given the
    // default geometry.
    PutCursorOnLine(QStringLiteral("<band kind=\"report-title\""));
    Designer->InsertObject(QStringLiteral("stamp"));
    EXPECT_TRUE(Text().contains(QStringLiteral("    <band kind=\"report-title\" name=\"ReportTitle1\" height=\"15\">\n"
                                               "      <stamp name=\"Stamp1\" left=\"0\" top=\"0\" width=\"40\" height=\"6\"/>\n")))
        << Text().toStdString();
    // A band goes after the closing tag of the band at the cursor and before </page>.
    Designer->InsertBand(QStringLiteral("master-data"));
    EXPECT_TRUE(Text().contains(QStringLiteral("    </band>\n    <band kind=\"master-data\" name=\"MasterData1\" height=\"6\" source=\"\"/>\n  </page>")))
        << Text().toStdString();
    // The new data band still lacks its source: the check says so and marks its line.
    EXPECT_FALSE(Designer->CheckNow());
    EXPECT_TRUE(FirstMessage().contains(QStringLiteral("не указан источник данных"))) << FirstMessage().toStdString();
    EXPECT_TRUE(FirstMessage().contains(QStringLiteral("строка 8"))) << FirstMessage().toStdString();
    ASSERT_EQ(Designer->Editor()->extraSelections().size(), 1);
    EXPECT_EQ(Designer->Editor()->extraSelections()[0].cursor.blockNumber(), 7);

    // An object inserted on an empty band's line opens the band.
    PutCursorOnLine(QStringLiteral("<band kind=\"master-data\""));
    Designer->InsertObject(QStringLiteral("memo"));
    EXPECT_TRUE(Text().contains(QStringLiteral("<band kind=\"master-data\" name=\"MasterData1\" height=\"6\" source=\"\">\n"
                                               "      <memo name=\"Memo2\" left=\"0\" top=\"0\" width=\"40\" height=\"6\"/>\n"
                                               "    </band>")))
        << Text().toStdString();
    QTextCursor all(Designer->Editor()->document());
    all.select(QTextCursor::Document);
    // Every empty source becomes Rows, which lets the next check pass; the template stays
    // modified.
    all.insertText(Text().replace(QStringLiteral("source=\"\""), QStringLiteral("source=\"Rows\"")));
    EXPECT_TRUE(Designer->CheckNow()) << FirstMessage().toStdString();
    EXPECT_TRUE(Designer->Modified());
}

TEST_F(DesignerTest, BrokenTextNamesTheLineAndLeadsThere)
{
    Designer->Editor()->setPlainText(QStringLiteral("<diravir-report>\n<page>\n<band kind=\"report-title\" height=\"5\">\n"
                                                    "<memo>[1 +]</memo>\n</band>\n</page>\n</diravir-report>\n"));
    EXPECT_FALSE(Designer->CheckNow());
    EXPECT_TRUE(FirstMessage().contains(QStringLiteral("строка 4"))) << FirstMessage().toStdString();
    Designer->MessageList()->setCurrentRow(0);
    emit Designer->MessageList()->itemActivated(Designer->MessageList()->item(0));
    EXPECT_EQ(Designer->Editor()->textCursor().blockNumber(), 3);
}

// The preview shows the bound document; without one, a row for every data band.
TEST_F(DesignerTest, PreviewShowsTheBoundDocument)
{
    // An A6 page with 5 margins and 40-high rows; the later expectation counts three rows to a
    // page.
    Designer->Editor()->setPlainText(QStringLiteral(
        "<diravir-report><page size=\"A6\" margins=\"5\"><band kind=\"master-data\" source=\"frdOrderPosSpec\" height=\"40\">"
        "<memo left=\"0\" top=\"0\" width=\"50\" height=\"5\">[LINE]</memo></band></page></diravir-report>"));
    EXPECT_TRUE(Designer->CheckNow());
    EXPECT_EQ(Designer->PagesView()->PagesShown(), 1);
    // Nine rows at three a page give the three pages expected below.
    TReportRowsSource positions(9);
    // Once set, the next check binds these rows to the band's source name before building the
    // preview.
    Designer->BindDocument = [&positions](TReport& report) { report.SetDataSource(QStringLiteral("frdOrderPosSpec"), &positions); };
    EXPECT_TRUE(Designer->CheckNow());
    EXPECT_EQ(Designer->PagesView()->PagesShown(), 3); // three positions a page
}

TEST_F(DesignerTest, SavesAndOpensInTheReportFolder)
{
    // The scripted dialog selects this path for both saving and opening.
    Answer = Folder.filePath(QStringLiteral("Счет.xml"));
    Designer->InsertBand(QStringLiteral("report-summary"));
    ASSERT_TRUE(Designer->Save());
    // The dialog was opened in the report folder given to the form.
    EXPECT_EQ(DialogFolder, QDir(Folder.path()).absolutePath());
    EXPECT_EQ(Designer->windowTitle(), QStringLiteral("Дизайнер отчетов - Счет.xml[*]"));
    EXPECT_FALSE(Designer->Modified());
    QFile saved(Answer);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The file holds exactly the editor text, encoded as UTF-8.
    EXPECT_EQ(QString::fromUtf8(saved.readAll()), Text());
    // The saved file is a template the engine reads.
    TReport report;
    EXPECT_NO_THROW(report.LoadFromFile(Answer));

    // The template was saved just before, so starting a new one asks nothing and drops the summary
    // band.
    Designer->NewTemplate();
    EXPECT_FALSE(Text().contains(QStringLiteral("report-summary")));
    // The scripted dialog selects Answer again, so the saved file is read back.
    Designer->Open();
    EXPECT_EQ(Designer->FileName(), QFileInfo(Answer).absoluteFilePath());
    EXPECT_TRUE(Text().contains(QStringLiteral("report-summary")));
}

TEST_F(DesignerTest, AsksBeforeLosingChanges)
{
    Designer->InsertBand(QStringLiteral("page-footer"));
    // Answer 0 is the closed question, which keeps the form open and unsaved.
    TScriptedMessages::Current().Answer(0); // closed the question: stay
    Designer->close();
    ASSERT_TRUE(Designer);
    // A form never shown is not visible; the attribute check accepts that only if close did not
    // explicitly hide it.
    EXPECT_TRUE(Designer->isVisible() || !Designer->testAttribute(Qt::WA_WState_ExplicitShowHide));
    EXPECT_EQ(TScriptedMessages::Current().Shown().back().Text, QStringLiteral("Сохранить изменения в шаблоне «Новый отчет»?"));
    // Answer 2 discards the changes, so this close goes through.
    TScriptedMessages::Current().Answer(2); // do not save
    Designer->close();
    // Runs the deletion posted by the close, after which the QPointer must be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(Designer);
}

} // namespace
