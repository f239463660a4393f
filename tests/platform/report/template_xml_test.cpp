/*
 * Checks report templates in their XML form. ReadReportTemplate turns the bytes, a name for
 * messages and a picture folder into a TReportTemplate of pages, bands and objects;
 * WriteReportTemplate, ObjectXml and BandXml turn these back into XML. One sample is read field by
 * field, then written and read again. A parameterised suite feeds broken or oversized templates
 * and expects each to fail with a TReportError naming the template, the line where one is given,
 * and the fault. That includes the bounds on size, entities and picture paths.
 */
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/report/memo_view.h"
#include "platform/report/picture_view.h"
#include "platform/report/report.h"
#include "platform/report/report_error.h"
#include "platform/report/report_xml.h"
#include "platform/report/shape_views.h"

namespace {

const QByteArray Sample = R"(<?xml version="1.0" encoding="UTF-8"?>
<diravir-report version="1" title="Спецификация">
  <page size="A4" orientation="landscape" margins="15 10 10 12" title-before-header="false">
    <band kind="report-title" name="Title" height="20">
      <memo name="Caption" left="0" top="0" width="120" height="8" font="Times New Roman 14 bold italic" align="center" valign="center" color="#800000">Заказ № [_ORDER_NO] от [_ORDER_DATE #D]</memo>
      <line name="Rule" left="0" top="9" width="180" height="0" pen-width="0.5" style="dash"/>
    </band>
    <band kind="master-header" height="6" repeat="true">
      <rect name="Box" left="0" top="0" width="30" height="6" fill="#eeeeee"/>
    </band>
    <band kind="master-data" name="Lines" source="frdOrderMatList" height="6" stretch="true" keep-together="true" print-if="_OMS_NUMBER &gt; 0">
      <memo name="Name" left="0" top="0" width="80" height="6" frame="left bottom" frame-width="0.3" stretch="true" wrap="false" padding="1" format="N2">Текст с [[_POS_NAME] + ' [#1]'] и 'кавычкой'</memo>
    </band>
    <band kind="master-footer" height="6">
      <memo name="Total" left="0" top="0" width="80" height="6" align="right" print-if="COUNT &gt; 1">Итого: [SUM([_OMS_COST]) #M]</memo>
    </band>
    <band kind="page-footer" height="5" on-last-page="false">
      <memo left="0" top="0" width="80" height="5">Стр. [PAGE]</memo>
    </band>
  </page>
</diravir-report>
)";

TEST(ReportTemplateXml, ReadsEveryPartOfATemplate)
{
    // The empty third argument gives no picture folder; the sample has no pictures.
    const TReportTemplate t = ReadReportTemplate(Sample, QStringLiteral("sample.xml"), {});
    EXPECT_EQ(t.Title, QStringLiteral("Спецификация"));
    ASSERT_EQ(t.Pages.size(), 1u);
    const TReportPage& page = t.Pages[0];
    EXPECT_EQ(page.Paper, QPageSize::A4);
    EXPECT_TRUE(page.Landscape);
    // The four numbers arrive as QMarginsF(left 15, top 10, right 10, bottom 12).
    EXPECT_EQ(page.Margins, QMarginsF(15, 10, 10, 12));
    EXPECT_FALSE(page.TitleBeforeHeader);
    // Landscape swaps A4's sides, so the width is 297.
    EXPECT_NEAR(page.SizeMm().width(), 297, 0.01);
    // Bands keep document order, which puts the master-data band at index 2 and the page footer at
    // 4.
    ASSERT_EQ(page.Bands.size(), 5u);

    const TReportBand& data = page.Bands[2];
    EXPECT_EQ(data.Kind, TBandKind::MasterData);
    EXPECT_EQ(data.Name, QStringLiteral("Lines"));
    EXPECT_EQ(data.Source, QStringLiteral("frdOrderMatList"));
    EXPECT_TRUE(data.Stretch);
    EXPECT_TRUE(data.KeepTogether);
    // The &gt; entity comes back as ">".
    EXPECT_EQ(data.PrintIf, QStringLiteral("_OMS_NUMBER > 0"));
    EXPECT_TRUE(page.Bands[1].Repeat);
    EXPECT_FALSE(page.Bands[4].OnLastPage);

    const auto* caption = dynamic_cast<const TMemoView*>(page.Bands[0].Objects[0].get());
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->Font.Family, QStringLiteral("Times New Roman"));
    EXPECT_EQ(caption->Font.Size, 14);
    EXPECT_TRUE(caption->Font.Bold && caption->Font.Italic);
    EXPECT_EQ(caption->Align, Qt::AlignHCenter);
    EXPECT_EQ(caption->VAlign, Qt::AlignVCenter);
    EXPECT_EQ(caption->Color, QColor(0x80, 0, 0));
    EXPECT_EQ(caption->Geometry, QRectF(0, 0, 120, 8));
    EXPECT_EQ(caption->SourceLine, 5);

    const auto* rule = dynamic_cast<const TLineView*>(page.Bands[0].Objects[1].get());
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->Style, Qt::DashLine);
    EXPECT_EQ(rule->PenWidth, 0.5);
    const auto* box = dynamic_cast<const TRectView*>(page.Bands[1].Objects[0].get());
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->Frame.Left && box->Frame.Bottom);
    EXPECT_EQ(box->Fill, QColor(0xee, 0xee, 0xee));

    const auto* name = dynamic_cast<const TMemoView*>(data.Objects[0].get());
    ASSERT_NE(name, nullptr);
    // "left bottom" sets exactly those two sides and leaves top and right off.
    EXPECT_TRUE(name->Frame.Left && name->Frame.Bottom && !name->Frame.Top && !name->Frame.Right);
    EXPECT_EQ(name->Frame.Width, 0.3);
    // wrap="false" turns WordWrap off.
    EXPECT_FALSE(name->WordWrap);
    EXPECT_TRUE(name->Stretch);
    EXPECT_EQ(name->Padding, 1);
}

// What the writer stores reads back to the same text: templates stay diffable.
TEST(ReportTemplateXml, WritesWhatItReadsAndReadsWhatItWrites)
{
    const TReportTemplate first = ReadReportTemplate(Sample, QStringLiteral("sample.xml"), {});
    const QByteArray written = WriteReportTemplate(first);
    // Read, write, read again: writing the second reading must give the very same bytes.
    const TReportTemplate second = ReadReportTemplate(written, QStringLiteral("written.xml"), {});
    EXPECT_EQ(WriteReportTemplate(second), written);
    EXPECT_TRUE(written.contains("font=\"Times New Roman 14 bold italic\""));
    // The memo text with nested brackets and quotes is written verbatim.
    EXPECT_TRUE(written.contains("Текст с [[_POS_NAME] + ' [#1]'] и 'кавычкой'"));
    // Defaults are not written.
    EXPECT_FALSE(written.contains("on-first-page"));
    // Word wrap is on by default, so only memos that turn it off write the wrap attribute.
    EXPECT_FALSE(written.contains("wrap=\"true\""));
}

TEST(ReportTemplateXml, MemoTextWrittenOverSeveralLinesLosesOnlyItsLayout)
{
    // The text starts with a line break and indent before "Первая", and ends with a line break and
    // the closing tag's indent.
    const QByteArray xml = "<diravir-report><page><band kind=\"report-title\" height=\"10\">\n"
                           "  <memo left=\"0\" top=\"0\" width=\"10\" height=\"5\">\n"
                           "      Первая\n  вторая  \n   </memo></band></page></diravir-report>";
    const TReportTemplate t = ReadReportTemplate(xml, {}, {});
    // The leading break with the first line's indent, and the trailing break with the closing
    // indent, are dropped. The inner line keeps its spaces.
    EXPECT_EQ(t.Pages[0].Bands[0].Objects[0]->Text(), QStringLiteral("Первая\n  вторая  "));
}

TEST(ReportTemplateXml, LineBreaksAroundMemoTextSurviveSaving)
{
    // Each text starts or ends with a line break or spaces that the reader's trimming would
    // otherwise drop; the writer has to keep them.
    for (const QString& text : {QStringLiteral("\nпосле пустой строки"), QStringLiteral("\n  с отступом\n"),
                                QStringLiteral(" \n"), QStringLiteral("перед пустой строкой\n")}) {
        TReportTemplate t = ReadReportTemplate("<diravir-report><page><band kind=\"report-title\" height=\"10\">"
                                               "<memo left=\"0\" top=\"0\" width=\"10\" height=\"5\"/>"
                                               "</band></page></diravir-report>",
                                               {}, {});
        // ReadText sets the memo's text directly, without going through XML.
        t.Pages[0].Bands[0].Objects[0]->ReadText(text);
        const QByteArray written = WriteReportTemplate(t);
        // After writing and reading back, the text must equal the original; on failure the written
        // XML is printed.
        EXPECT_EQ(ReadReportTemplate(written, {}, {}).Pages[0].Bands[0].Objects[0]->Text(), text) << written.toStdString();
    }
}

TEST(ReportTemplateXml, PicturesComeFromFilesBesideTheTemplate)
{
    QTemporaryDir dir;
    QImage logo(20, 10, QImage::Format_RGB32);
    logo.fill(Qt::red);
    // A 20 x 10 red PNG in a temporary folder.
    ASSERT_TRUE(logo.save(dir.filePath(QStringLiteral("logo.png"))));
    const QByteArray xml = "<diravir-report><page><band kind=\"report-title\" height=\"10\">"
                           "<picture name=\"LogoPicture\" left=\"0\" top=\"0\" width=\"20\" height=\"10\" file=\"logo.png\" fit=\"stretch\"/>"
                           "</band></page></diravir-report>";
    // The third argument is the folder in which "logo.png" is looked up.
    const TReportTemplate t = ReadReportTemplate(xml, QStringLiteral("t.xml"), dir.path());
    const auto* picture = dynamic_cast<const TPictureView*>(t.Pages[0].Bands[0].Objects[0].get());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Image.size(), QSize(20, 10));
    EXPECT_EQ(picture->Fit, TPictureView::TFit::Stretch);
    // The same template with a folder that does not exist fails instead of yielding an empty
    // picture.
    EXPECT_THROW(ReadReportTemplate(xml, QStringLiteral("t.xml"), QDir::tempPath() + QStringLiteral("/no-such-folder")),
                 TReportError);
}

// Line is 0 where the line number is not checked; Detail is UTF-8 text the message must contain.
struct TBrokenCase
{
    const char* Name;
    QByteArray Xml;
    int Line;
    const char* Detail;
};

QByteArray InPage(const QByteArray& bands)
{
    return "<diravir-report version=\"1\">\n<page size=\"A4\">\n" + bands + "\n</page>\n</diravir-report>";
}

class BrokenTemplates : public ::testing::TestWithParam<TBrokenCase>
{
};

// A broken template names itself, the line and what is wrong, and never crashes.
TEST_P(BrokenTemplates, NameTheTemplateAndThePlace)
{
    const TBrokenCase& c = GetParam();
    try {
        // A Cyrillic template name, which the message has to carry unaltered.
        ReadReportTemplate(c.Xml, QStringLiteral("Заказ.xml"), {});
        FAIL() << "no error for " << c.Name;
    } catch (const TReportError& e) {
        const QString message = e.Message();
        EXPECT_TRUE(message.startsWith(QStringLiteral("Шаблон отчета «Заказ.xml»"))) << message.toStdString();
        if (c.Line > 0) {
            EXPECT_TRUE(message.contains(QStringLiteral("строка %1").arg(c.Line))) << message.toStdString();
        }
        // Detail is stored as UTF-8 bytes, so it is decoded before the search.
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.Detail))) << message.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    ReportTemplateXml, BrokenTemplates,
    ::testing::Values(
        TBrokenCase{"empty", "", 0, "файл пуст"},
        TBrokenCase{"bad xml", "<diravir-report><page></diravir-report>", 1, "ошибка XML"},
        TBrokenCase{"foreign root", "<html/>", 1, "это не шаблон отчета"},
        TBrokenCase{"no pages", "<diravir-report/>", 0, "нет ни одной страницы"},
        TBrokenCase{"after the report", "<diravir-report><page/></diravir-report>\n<x/>", 2, "ошибка XML"},
        TBrokenCase{"newer format", "<diravir-report version=\"2\"/>", 1, "более новой версией"},
        TBrokenCase{"unknown band", InPage("<band kind=\"mastr-data\" height=\"5\"/>"), 3, "неизвестная полоса «mastr-data»"},
        TBrokenCase{"band without kind", InPage("<band height=\"5\"/>"), 3, "не указан вид"},
        TBrokenCase{"unknown object", InPage("<band kind=\"report-title\" height=\"5\">\n<chart/></band>"), 4,
                    "неизвестный объект <chart>"},
        TBrokenCase{"unknown attribute", InPage("<band kind=\"report-title\" height=\"5\" strech=\"true\"/>"), 3,
                    "неизвестный атрибут «strech»"},
        TBrokenCase{"attribute of another kind", InPage("<band kind=\"report-title\" height=\"5\" source=\"x\"/>"), 3,
                    "неизвестный атрибут «source»"},
        TBrokenCase{"bad number", InPage("<band kind=\"report-title\" height=\"5,5\"/>"), 3, "ожидается число"},
        TBrokenCase{"negative size", InPage("<band kind=\"report-title\" height=\"-1\"/>"), 3, "от 0 до 10000"},
        TBrokenCase{"bad font", InPage("<band kind=\"report-title\" height=\"5\"><memo font=\"bold\"/></band>"), 3, "шрифт"},
        TBrokenCase{"bad colour", InPage("<band kind=\"report-title\" height=\"5\"><memo color=\"reddish\"/></band>"), 3,
                    "неизвестный цвет"},
        TBrokenCase{"bad expression", InPage("<band kind=\"report-title\" height=\"5\">\n\n<memo name=\"M1\">[1 +]</memo></band>"),
                    5, "объект M1"},
        TBrokenCase{"unclosed bracket", InPage("<band kind=\"report-title\" height=\"5\"><memo>[_POS_NO</memo></band>"), 3,
                    "не закрыта квадратная скобка"},
        TBrokenCase{"bad format", InPage("<band kind=\"report-title\" height=\"5\"><memo>[1 #Q]</memo></band>"), 3,
                    "неизвестный формат «Q»"},
        TBrokenCase{"bad condition", InPage("<band kind=\"report-title\" height=\"5\" print-if=\"(\"/>"), 3, "print-if"},
        TBrokenCase{"text in a line", InPage("<band kind=\"report-title\" height=\"5\"><line>x</line></band>"), 3,
                    "не бывает текста"},
        TBrokenCase{"text between objects",
                    InPage("<band kind=\"report-title\" height=\"5\"><memo/>\n Итого: [COUNT] </band>"), 4,
                    "текст «Итого: [COUNT]» вне объекта"},
        TBrokenCase{"text between bands", InPage("<band kind=\"report-title\" height=\"5\"/>Итого"), 3, "вне объекта"},
        TBrokenCase{"detail without master", InPage("<band kind=\"detail-data\" rows=\"1\" height=\"5\"/>"), 3,
                    "нет полосы данных уровнем выше"},
        TBrokenCase{"footer without data", InPage("<band kind=\"master-footer\" height=\"5\"/>"), 3, "нет полосы данных"},
        TBrokenCase{"header without data", InPage("<band kind=\"master-header\" height=\"5\"/>"), 3,
                    "не следует полоса данных"},
        TBrokenCase{"data without source", InPage("<band kind=\"master-data\" height=\"5\"/>"), 3, "источник данных"},
        TBrokenCase{"two titles", InPage("<band kind=\"report-title\" height=\"5\"/>\n<band kind=\"report-title\" height=\"5\"/>"),
                    4, "уже есть"},
        TBrokenCase{"aggregate in a data band",
                    InPage("<band kind=\"master-data\" rows=\"1\" height=\"5\"><memo>[SUM(1)]</memo></band>"), 3,
                    "допустима только"},
        TBrokenCase{"aggregate of an unknown band",
                    InPage("<band kind=\"master-data\" rows=\"1\" height=\"5\"/><band kind=\"report-summary\" height=\"5\">"
                           "<memo>[SUM(1, Nowhere)]</memo></band>"),
                    3, "нет полосы данных «Nowhere»"},
        TBrokenCase{"margins fill the sheet", "<diravir-report><page size=\"A6\" margins=\"60\"/></diravir-report>", 1,
                    "поля не оставляют места"},
        // What a template may ask of the machine is bounded.
        TBrokenCase{
            "external entity",
            "<?xml version=\"1.0\"?>\n<!DOCTYPE diravir-report [<!ENTITY secret SYSTEM \"file:///etc/passwd\">]>\n"
            "<diravir-report><page><band kind=\"report-title\" height=\"5\"><memo>&secret;</memo></band></page>"
            "</diravir-report>",
            2, "объявление <!DOCTYPE> и сущности в шаблоне не допускаются"},
        TBrokenCase{"entity without a declaration",
                    InPage("<band kind=\"report-title\" height=\"5\"><memo>&secret;</memo></band>"), 3, "ошибка XML"},
        TBrokenCase{"rows past the bound", InPage("<band kind=\"master-data\" rows=\"1000000\" height=\"0\"/>"), 3,
                    "число строк должно быть от 0 до 10000, а не «1000000»"},
        TBrokenCase{
            "text past the bound",
            InPage("<band kind=\"report-title\" height=\"5\"><memo>" + QByteArray(65537, 'x') + "</memo></band>"), 3,
            "текст объекта длиннее 65536 символов (65537)"},
        TBrokenCase{"expression past the bound",
                    InPage("<band kind=\"report-title\" height=\"5\"><memo name=\"Sum\">[1" +
                           QByteArray(2000, '+').replace("+", "+1") + "]</memo></band>"),
                    3, "выражение длиннее 4000 символов"},
        TBrokenCase{"template past the bound", InPage("<!--" + QByteArray(5 * 1024 * 1024, 'x') + "-->"), 0,
                    "шаблон больше 4 МБ (5242959 байт)"},
        TBrokenCase{"picture above the folder",
                    InPage("<band kind=\"report-title\" height=\"5\"><picture file=\"../secret.png\"/></band>"), 3,
                    "рисунок «../secret.png» лежит вне папки отчетов"},
        TBrokenCase{"picture by a full path",
                    InPage("<band kind=\"report-title\" height=\"5\"><picture file=\"/etc/secret.png\"/></band>"), 3,
                    "рисунок «/etc/secret.png» лежит вне папки отчетов"}),
    [](const ::testing::TestParamInfo<TBrokenCase>& param) {
        // Test parameter names may hold only letters, digits and underscores, so "bad xml" becomes
        // "bad_xml". The unsigned char cast keeps std::isalnum defined for bytes above 127.
        std::string name = param.param.Name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(ReportTemplateXml, AMissingFileIsReportedWithItsPath)
{
    TReport report;
    try {
        // The path does not exist; the message carries a fixed text, a "\r\n" break and the path
        // as given.
        report.LoadFromFile(QStringLiteral("/nonexistent/Счет.xml"));
        FAIL();
    } catch (const TReportError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Невозможно открыть файл отчета!\r\nФайл: /nonexistent/Счет.xml.")));
    }
}

TEST(ReportTemplateXml, SnippetsForTheDesigner)
{
    // ObjectXml writes only the attributes that are set, in the order name, left, top, width,
    // height. Whole numbers have no decimals, and 30.5 keeps its fraction.
    TMemoView memo;
    memo.Name = QStringLiteral("Memo1");
    memo.Geometry = QRectF(1, 2, 30.5, 6);
    memo.Content = QStringLiteral("[_POS_NO]");
    EXPECT_EQ(ObjectXml(memo), QStringLiteral("<memo name=\"Memo1\" left=\"1\" top=\"2\" width=\"30.5\" height=\"6\">[_POS_NO]</memo>"));
    // A band without objects is written as a self-closing element, with its kind spelled
    // "detail-data".
    TReportBand band(TBandKind::DetailData);
    band.Name = QStringLiteral("Items");
    band.Height = 6;
    band.Source = QStringLiteral("frdFurnCompItemSpec");
    EXPECT_EQ(BandXml(band), QStringLiteral("<band kind=\"detail-data\" name=\"Items\" height=\"6\" source=\"frdFurnCompItemSpec\"/>"));
}

} // namespace
