/*
 * Reads report templates from XML into a TReportTemplate and writes them back. TTemplateReader
 * descends with one QXmlStreamReader through root, pages, bands and objects. Each level checks its
 * attributes, refuses unknown ones and refuses text outside objects, and each page ends with
 * BuildPageStructure and CheckAggregates. The reader keeps Line, Column and Place of the element
 * being read, so a TReportSyntaxError thrown below it can be reported at that element. The writers
 * use the same names, skip values equal to defaults, and share MemoText with the reader so that
 * text keeps its form through a save and a load.
 */
#include "platform/report/report_xml.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "platform/report/report_aggregates.h"
#include "platform/report/report_error.h"
#include "platform/report/report_object_kinds.h"
#include "platform/report/report_text.h"

namespace {

// The root element name, both required when reading and written by the writer.
const QString RootTag = QStringLiteral("diravir-report");
// The writer stamps this version, and the reader refuses templates that declare a higher one.
constexpr int FormatVersion = 1;

// What a template may ask of the machine. Real templates stay far below; a template beyond is
// damaged or made to stall the program, and is refused before any of it runs.
constexpr qsizetype MaxTemplateBytes = 4 * 1024 * 1024;
constexpr qsizetype MaxObjectText = 65536; // characters of one object's text
constexpr int MaxBandRows = 10000;         // rows="N" of a band without a data source

struct TPaperName
{
    QPageSize::PageSizeId Id;
    const char* Name;
};

// Named sizes are matched case-insensitively when reading. Any paper id not listed here is written
// from CustomSize as width x height.
constexpr TPaperName PaperNames[] = {
    {QPageSize::A3, "A3"},   {QPageSize::A4, "A4"},         {QPageSize::A5, "A5"},
    {QPageSize::A6, "A6"},   {QPageSize::B5, "B5"},         {QPageSize::Letter, "Letter"},
    {QPageSize::Legal, "Legal"},
};

// Text written over several lines for readability ("<memo>\n    text\n  </memo>") loses the line
// breaks and indentation around it; anything else is kept as written. Text that begins or ends
// with a line break of its own is stored with xml:space="preserve" and read exactly.
QString MemoText(const QString& raw)
{
    // Example: "\n    Total\n  " loses the first line break with the blanks after it, and the last
    // line break with the blanks around it, giving "Total". "  a  " has no line break and stays as
    // it is.
    QString text = raw;
    const auto layoutBlank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    qsizetype start = 0;
    while (start < text.size() && layoutBlank(text[start]))
        ++start;
    // Leading blanks are removed only together with a line break that follows them.
    if (start < text.size() && text[start] == QLatin1Char('\n')) {
        ++start;
        while (start < text.size() && layoutBlank(text[start]))
            ++start;
        text.remove(0, start);
    }
    qsizetype end = text.size();
    while (end > 0 && layoutBlank(text[end - 1]))
        --end;
    // The same rule at the end: trailing blanks go only when a line break precedes them, and only
    // that one break goes.
    if (end > 0 && text[end - 1] == QLatin1Char('\n'))
        text.truncate(end - 1);
    return text;
}

class TTemplateReader
{
public:
    // Emptiness and size are taken from the raw bytes, so ReadDocument can refuse the input before
    // the parser sees any of it.
    TTemplateReader(const QByteArray& xml, const QString& name, const QString& folder)
        : Xml(xml), Name(name), Folder(folder), IsBlank(xml.trimmed().isEmpty()), Size(xml.size())
    {
    }

    TReportTemplate Read()
    {
        // Syntax errors carry no position of their own; this catch gives them the reader's last
        // marked Line, Column and Place.
        try {
            ReadDocument();
        } catch (const TReportSyntaxError& e) {
            throw TReportError(Name, Line, Column, Place, e.Message());
        }
        // A parser error left standing after the document is read is reported at the parser's own
        // position.
        if (Xml.hasError())
            throw TReportError(Name, static_cast<int>(Xml.lineNumber()), static_cast<int>(Xml.columnNumber()), {},
                               QStringLiteral("ошибка XML: %1").arg(Xml.errorString()));
        return std::move(Result);
    }

private:
    // For a start element this is the position just past its tag, used as the element's place in
    // messages.
    void Mark()
    {
        Line = static_cast<int>(Xml.lineNumber());
        Column = static_cast<int>(Xml.columnNumber());
    }

    // The next child element of the current one; false at its end. Text between the elements of
    // a report shows nowhere, so it is refused rather than dropped unseen.
    bool ReadNextChild()
    {
        // Returns false at the current element's end tag, so each level consumes only its own
        // children. Comments, processing instructions and blank text are skipped.
        while (!Xml.atEnd()) {
            Xml.readNext();
            if (Xml.isStartElement())
                return true;
            if (Xml.isEndElement())
                return false;
            if (Xml.isCharacters() && !Xml.isWhitespace()) {
                // The reader stands at the text's end: the place to show is the line its words start on.
                const QString raw = Xml.text().toString();
                qsizetype first = 0;
                // The text is known not to be all blanks, so this loop stops inside it.
                while (raw[first].isSpace())
                    ++first;
                Line = static_cast<int>(Xml.lineNumber() - raw.mid(first).count(QLatin1Char('\n')));
                Column = 0;
                QString text = raw.simplified();
                // Long text is shortened to 30 characters so the message stays readable.
                if (text.size() > 30)
                    text = text.left(30) + QStringLiteral("...");
                throw TReportSyntaxError(
                    QStringLiteral("текст «%1» вне объекта: текст отчета пишется в <memo>").arg(text));
            }
        }
        return false;
    }

    void CheckXml()
    {
        if (Xml.hasError())
            throw TReportError(Name, static_cast<int>(Xml.lineNumber()), static_cast<int>(Xml.columnNumber()), {},
                               QStringLiteral("ошибка XML: %1").arg(Xml.errorString()));
    }

    void ReadDocument()
    {
        // Blank and oversized input are refused before any parsing.
        if (IsBlank)
            throw TReportSyntaxError(QStringLiteral("файл пуст или не является шаблоном отчета"));
        if (Size > MaxTemplateBytes)
            throw TReportSyntaxError(
                QStringLiteral("шаблон больше %1 МБ (%2 байт)").arg(MaxTemplateBytes / (1024 * 1024)).arg(Size));
        if (!ReadProlog()) {
            // A document with no start element reports the parser's error first, if there is one.
            CheckXml();
            throw TReportSyntaxError(QStringLiteral("файл пуст или не является шаблоном отчета"));
        }
        Mark();
        if (Xml.name() != RootTag)
            throw TReportSyntaxError(QStringLiteral("это не шаблон отчета: ожидается элемент <%1>, а не <%2>")
                                         .arg(RootTag, Xml.name().toString()));
        for (const QXmlStreamAttribute& a : Xml.attributes()) {
            const QString n = a.name().toString();
            if (n == QLatin1String("version")) {
                // Only a higher version is refused; an equal or lower one passes.
                if (ReportAttr::Integer(a.value().toString()) > FormatVersion)
                    throw TReportSyntaxError(QStringLiteral("шаблон создан более новой версией программы (формат %1)")
                                                 .arg(a.value().toString()));
            } else if (n == QLatin1String("title")) {
                Result.Title = a.value().toString();
            } else {
                Unknown(n, RootTag);
            }
        }
        while (ReadNextChild()) {
            Mark();
            if (Xml.name() != QLatin1String("page"))
                throw TReportSyntaxError(QStringLiteral("неизвестный элемент <%1>: в отчете бывают только страницы <page>")
                                             .arg(Xml.name().toString()));
            ReadPage();
        }
        CheckXml();
        // Nothing but comments and blanks may follow the report.
        while (!Xml.atEnd()) {
            Xml.readNext();
            if (Xml.isStartElement() || (Xml.isCharacters() && !Xml.isWhitespace())) {
                Mark();
                throw TReportSyntaxError(QStringLiteral("после </%1> ничего не должно быть").arg(RootTag));
            }
        }
        CheckXml();
        if (Result.Pages.empty()) {
            // No page is named here because the fault is that there are none.
            Place.clear();
            throw TReportSyntaxError(QStringLiteral("в отчете нет ни одной страницы <page>"));
        }
    }

    // Up to the root element. A document type could declare entities: an external one would
    // pull a file of the machine (or a server's answer) into the report, an internal one could
    // grow a few bytes into gigabytes. A template needs neither.
    bool ReadProlog()
    {
        while (!Xml.atEnd()) {
            Xml.readNext();
            if (Xml.isStartElement())
                return true;
            // The DTD is refused as soon as it is reported, whatever it declares, and before the
            // root element is reached.
            if (Xml.isDTD()) {
                Mark();
                throw TReportSyntaxError(QStringLiteral("объявление <!DOCTYPE> и сущности в шаблоне не допускаются"));
            }
        }
        return false;
    }

    void ReadPage()
    {
        // The page joins Result before its attributes are read, and its 1-based count names it in
        // messages.
        TReportPage& page = Result.Pages.emplace_back();
        page.SourceLine = Line;
        Place = QStringLiteral("страница %1").arg(Result.Pages.size());
        for (const QXmlStreamAttribute& a : Xml.attributes()) {
            const QString n = a.name().toString();
            const QString v = a.value().toString();
            if (n == QLatin1String("size"))
                ReadPaper(page, v);
            else if (n == QLatin1String("orientation"))
                page.Landscape = ReadOrientation(v);
            else if (n == QLatin1String("margins"))
                page.Margins = ReadMargins(v);
            else if (n == QLatin1String("title-before-header"))
                page.TitleBeforeHeader = ReportAttr::Boolean(v);
            else
                Unknown(n, QStringLiteral("page"));
        }
        // Uses the oriented size and requires at least 10 mm of sheet each way. On A4 portrait
        // (210 wide), left plus right above 200 is refused; in landscape the limit is 287.
        const QSizeF size = page.SizeMm();
        if (page.Margins.left() + page.Margins.right() > size.width() - 10
            || page.Margins.top() + page.Margins.bottom() > size.height() - 10)
            throw TReportSyntaxError(QStringLiteral("поля не оставляют места на листе"));
        while (ReadNextChild()) {
            Mark();
            if (Xml.name() != QLatin1String("band"))
                throw TReportSyntaxError(QStringLiteral("неизвестный элемент <%1>: на странице бывают только полосы <band>")
                                             .arg(Xml.name().toString()));
            ReadBand(page);
        }
        CheckXml();
        // Filled with the line of the band at fault. The error is rethrown as TReportError with
        // that line, column 0 and no place, instead of the reader's current position.
        int faultLine = 0;
        try {
            const TPageStructure structure = BuildPageStructure(page, &faultLine);
            CheckAggregates(page, structure, &faultLine);
        } catch (const TReportSyntaxError& e) {
            throw TReportError(Name, faultLine, 0, {}, e.Message());
        }
    }

    void ReadPaper(TReportPage& page, const QString& value)
    {
        const QString v = value.trimmed();
        for (const TPaperName& paper : PaperNames)
            if (v.compare(QLatin1String(paper.Name), Qt::CaseInsensitive) == 0) {
                page.Paper = paper.Id;
                return;
            }
        // Lowercasing lets "100X150" split like "100x150". Each side must lie between 20 and 3000
        // mm.
        const QStringList parts = v.toLower().split(QLatin1Char('x'));
        if (parts.size() == 2) {
            const double width = ReportAttr::Length(parts[0]);
            const double height = ReportAttr::Length(parts[1]);
            if (width >= 20 && height >= 20 && width <= 3000 && height <= 3000) {
                page.Paper = QPageSize::Custom;
                page.CustomSize = QSizeF(width, height);
                return;
            }
        }
        throw TReportSyntaxError(QStringLiteral("размер листа: A3, A4, A5, A6, B5, Letter, Legal или ширина x высота "
                                                "в мм (от 20x20 до 3000x3000), а не «%1»").arg(value));
    }

    static bool ReadOrientation(const QString& value)
    {
        // Surrounding blanks and letter case are ignored.
        const QString v = value.trimmed().toLower();
        if (v == QLatin1String("portrait"))
            return false;
        if (v == QLatin1String("landscape"))
            return true;
        throw TReportSyntaxError(QStringLiteral("ориентация: portrait или landscape, а не «%1»").arg(value));
    }

    static QMarginsF ReadMargins(const QString& value)
    {
        // One value serves all four sides, or four values in QMarginsF order: left, top, right,
        // bottom. Two or three values are refused.
        const QStringList parts = value.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.size() == 1) {
            const double m = ReportAttr::Length(parts[0]);
            return {m, m, m, m};
        }
        if (parts.size() == 4)
            return {ReportAttr::Length(parts[0]), ReportAttr::Length(parts[1]), ReportAttr::Length(parts[2]),
                    ReportAttr::Length(parts[3])};
        throw TReportSyntaxError(QStringLiteral("поля: одно число или четыре (слева сверху справа снизу), а не «%1»")
                                     .arg(value));
    }

    void ReadBand(TReportPage& page)
    {
        // The kind is read before the loop because it decides which attributes are allowed. The
        // name is read early so messages about any attribute can show the band's title.
        TReportBand band;
        band.SourceLine = Line;
        const QXmlStreamAttributes attributes = Xml.attributes();
        if (!attributes.hasAttribute(QStringLiteral("kind")))
            throw TReportSyntaxError(QStringLiteral("у полосы не указан вид (kind)"));
        const QString kind = attributes.value(QStringLiteral("kind")).toString();
        if (!BandKindFromTag(kind, band.Kind))
            throw TReportSyntaxError(QStringLiteral("неизвестная полоса «%1»").arg(kind));
        band.Name = attributes.value(QStringLiteral("name")).toString();
        Place = QStringLiteral("полоса %1").arg(band.Title());
        for (const QXmlStreamAttribute& a : attributes) {
            const QString n = a.name().toString();
            const QString v = a.value().toString();
            if (n == QLatin1String("kind") || n == QLatin1String("name"))
                continue;
            if (n == QLatin1String("height"))
                band.Height = ReportAttr::Length(v);
            else if (n == QLatin1String("stretch"))
                band.Stretch = ReportAttr::Boolean(v);
            else if (n == QLatin1String("start-new-page"))
                band.StartNewPage = ReportAttr::Boolean(v);
            else if (n == QLatin1String("keep-together"))
                band.KeepTogether = ReportAttr::Boolean(v);
            else if (n == QLatin1String("repeat") && IsHeaderBand(band.Kind))
                band.Repeat = ReportAttr::Boolean(v);
            else if (n == QLatin1String("print-if-empty") && IsDataBand(band.Kind))
                band.PrintIfEmpty = ReportAttr::Boolean(v);
            else if (n == QLatin1String("on-first-page") && band.Kind == TBandKind::PageHeader)
                band.OnFirstPage = ReportAttr::Boolean(v);
            else if (n == QLatin1String("on-last-page") && band.Kind == TBandKind::PageFooter)
                band.OnLastPage = ReportAttr::Boolean(v);
            else if (n == QLatin1String("source") && IsDataBand(band.Kind))
                band.Source = v.trimmed();
            else if (n == QLatin1String("rows") && IsDataBand(band.Kind))
                band.Rows = ReadRows(v);
            else if (n == QLatin1String("print-if"))
                band.PrintIfExpression = Condition(band.PrintIf = v);
            else
                Unknown(n, QStringLiteral("band kind=\"%1\"").arg(kind));
        }
        while (ReadNextChild()) {
            Mark();
            band.Objects.push_back(ReadObject(band));
            // ReadObject changed Place to name the object, so it is set back to the band.
            Place = QStringLiteral("полоса %1").arg(band.Title());
        }
        CheckXml();
        // The band joins the page only once all its objects have been read.
        page.Bands.push_back(std::move(band));
    }

    static int ReadRows(const QString& value)
    {
        // The default -1 means no rows attribute, so rows="-1" is refused like any other value
        // outside 0..MaxBandRows.
        const int rows = ReportAttr::Integer(value);
        if (rows < 0 || rows > MaxBandRows)
            throw TReportSyntaxError(
                QStringLiteral("число строк должно быть от 0 до %1, а не «%2»").arg(MaxBandRows).arg(value));
        return rows;
    }

    std::unique_ptr<TReportView> ReadObject(const TReportBand& band)
    {
        const QString tag = Xml.name().toString();
        const TReportObjectKind* kind = TReportObjectKinds::Find(tag);
        if (!kind)
            throw TReportSyntaxError(QStringLiteral("неизвестный объект <%1>").arg(tag));
        std::unique_ptr<TReportView> view = kind->Create();
        view->SourceLine = Line;
        // The name is read before the attribute loop, so messages about any attribute name the
        // object.
        view->Name = Xml.attributes().value(QStringLiteral("name")).toString();
        Place = QStringLiteral("объект %1, полоса %2").arg(view->Name.isEmpty() ? tag : view->Name, band.Title());
        // Geometry is assembled after the loop, so attribute order does not matter; a missing
        // coordinate or size stays 0.
        double left = 0, top = 0, width = 0, height = 0;
        bool preserveSpace = false;
        for (const QXmlStreamAttribute& a : Xml.attributes()) {
            const QString n = a.name().toString();
            const QString v = a.value().toString();
            if (n == QLatin1String("name"))
                continue;
            // Compared by qualified name because the local name is only "space". Any value other
            // than "preserve" turns preservation off.
            if (a.qualifiedName() == QLatin1String("xml:space")) {
                preserveSpace = v == QLatin1String("preserve");
                continue;
            }
            if (n == QLatin1String("left"))
                left = ReportAttr::Length(v);
            else if (n == QLatin1String("top"))
                top = ReportAttr::Length(v);
            else if (n == QLatin1String("width"))
                width = ReportAttr::Length(v);
            else if (n == QLatin1String("height"))
                height = ReportAttr::Length(v);
            else if (n == QLatin1String("frame"))
                SetSides(view->Frame, TReportFrame::ParseSides(v));
            else if (n == QLatin1String("frame-width"))
                view->Frame.Width = ReportAttr::Length(v);
            else if (n == QLatin1String("frame-color"))
                view->Frame.Color = ReportAttr::Color(v);
            else if (n == QLatin1String("fill"))
                view->Fill = ReportAttr::Color(v);
            else if (n == QLatin1String("stretch"))
                view->Stretch = ReportAttr::Boolean(v);
            else if (n == QLatin1String("print-if"))
                view->PrintIfExpression = Condition(view->PrintIf = v);
            else if (!view->ReadAttribute(n, v))
                Unknown(n, tag);
        }
        view->Geometry = QRectF(left, top, width, height);
        // A child element inside an object becomes a parser error, which CheckXml then reports.
        const QString text = Xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        CheckXml();
        if (text.size() > MaxObjectText)
            throw TReportSyntaxError(
                QStringLiteral("текст объекта длиннее %1 символов (%2)").arg(MaxObjectText).arg(text.size()));
        // With xml:space="preserve" the text is taken exactly as read; otherwise MemoText removes
        // the layout around it.
        view->ReadText(preserveSpace ? text : MemoText(text));
        // Compile runs only after all attributes and the text are in place, with the template's
        // folder for what the object loads.
        view->Compile(Folder);
        return view;
    }

    static void SetSides(TReportFrame& frame, const TReportFrame& sides)
    {
        frame.Left = sides.Left;
        frame.Top = sides.Top;
        frame.Right = sides.Right;
        frame.Bottom = sides.Bottom;
    }

    static TExpression Condition(const QString& text)
    {
        // A blank condition yields an empty expression instead of an error.
        if (text.trimmed().isEmpty())
            return {};
        try {
            return ParseReportExpression(text);
        } catch (const TReportSyntaxError& e) {
            // The prefix tells which attribute failed, since a memo's own expressions report
            // through the same type.
            throw TReportSyntaxError(QStringLiteral("условие печати (print-if): %1").arg(e.Message()));
        }
    }

    [[noreturn]] static void Unknown(const QString& attribute, const QString& element)
    {
        throw TReportSyntaxError(QStringLiteral("неизвестный атрибут «%1» у <%2>").arg(attribute, element));
    }

    QXmlStreamReader Xml;
    QString Name;
    QString Folder;
    bool IsBlank;
    qsizetype Size;
    TReportTemplate Result;
    int Line = 0;
    int Column = 0;
    QString Place;
};

void WriteObject(QXmlStreamWriter& w, const TReportView& view)
{
    // The four geometry attributes are always written, even when they are zero.
    w.writeStartElement(view.Kind());
    if (!view.Name.isEmpty())
        w.writeAttribute(QStringLiteral("name"), view.Name);
    w.writeAttribute(QStringLiteral("left"), ReportAttr::NumberText(view.Geometry.left()));
    w.writeAttribute(QStringLiteral("top"), ReportAttr::NumberText(view.Geometry.top()));
    w.writeAttribute(QStringLiteral("width"), ReportAttr::NumberText(view.Geometry.width()));
    w.writeAttribute(QStringLiteral("height"), ReportAttr::NumberText(view.Geometry.height()));
    // Common attributes are written where they differ from a new object of the kind.
    const TReportObjectKind* kind = TReportObjectKinds::Find(view.Kind());
    const std::unique_ptr<TReportView> plain = kind ? kind->Create() : view.Clone();
    if (view.Frame.SidesText() != plain->Frame.SidesText())
        w.writeAttribute(QStringLiteral("frame"), view.Frame.SidesText());
    if (view.Frame.Width != plain->Frame.Width)
        w.writeAttribute(QStringLiteral("frame-width"), ReportAttr::NumberText(view.Frame.Width));
    if (view.Frame.Color != plain->Frame.Color)
        w.writeAttribute(QStringLiteral("frame-color"), ReportAttr::ColorText(view.Frame.Color));
    // Fill is written whenever it is valid, without comparing it to the kind's default.
    if (view.Fill.isValid())
        w.writeAttribute(QStringLiteral("fill"), ReportAttr::ColorText(view.Fill));
    if (view.Stretch)
        w.writeAttribute(QStringLiteral("stretch"), ReportAttr::BooleanText(true));
    if (!view.PrintIf.isEmpty())
        w.writeAttribute(QStringLiteral("print-if"), view.PrintIf);
    view.WriteAttributes(w);
    const QString text = view.Text();
    // Text that MemoText would change on reading, such as text starting with a line break, is
    // marked preserve so that it reads back unchanged.
    if (MemoText(text) != text)
        w.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
    if (!text.isEmpty())
        w.writeCharacters(text);
    w.writeEndElement();
}

void WriteBand(QXmlStreamWriter& w, const TReportBand& band)
{
    w.writeStartElement(QStringLiteral("band"));
    w.writeAttribute(QStringLiteral("kind"), BandKindTag(band.Kind));
    if (!band.Name.isEmpty())
        w.writeAttribute(QStringLiteral("name"), band.Name);
    // Height is always written; source and rows only when set, and rows only from 0 up.
    w.writeAttribute(QStringLiteral("height"), ReportAttr::NumberText(band.Height));
    if (!band.Source.isEmpty())
        w.writeAttribute(QStringLiteral("source"), band.Source);
    if (band.Rows >= 0)
        w.writeAttribute(QStringLiteral("rows"), QString::number(band.Rows));
    // The defaults given here match the band's own member defaults, so an omitted flag reads back
    // as the same value.
    const auto flag = [&w](const char* name, bool value, bool byDefault) {
        if (value != byDefault)
            w.writeAttribute(QLatin1String(name), ReportAttr::BooleanText(value));
    };
    flag("stretch", band.Stretch, false);
    flag("start-new-page", band.StartNewPage, false);
    flag("keep-together", band.KeepTogether, false);
    flag("repeat", band.Repeat, false);
    flag("print-if-empty", band.PrintIfEmpty, false);
    flag("on-first-page", band.OnFirstPage, true);
    flag("on-last-page", band.OnLastPage, true);
    if (!band.PrintIf.isEmpty())
        w.writeAttribute(QStringLiteral("print-if"), band.PrintIf);
    for (const auto& view : band.Objects)
        WriteObject(w, *view);
    w.writeEndElement();
}

QString PaperText(const TReportPage& page)
{
    // A listed id is written as its name; any other is written from CustomSize, e.g. "100x150".
    for (const TPaperName& paper : PaperNames)
        if (paper.Id == page.Paper)
            return QLatin1String(paper.Name);
    return ReportAttr::NumberText(page.CustomSize.width()) + QLatin1Char('x')
           + ReportAttr::NumberText(page.CustomSize.height());
}

} // namespace

TReportTemplate ReadReportTemplate(const QByteArray& xml, const QString& templateName, const QString& templateFolder)
{
    // A new reader is made for each call, so no state carries over from one template to the next.
    return TTemplateReader(xml, templateName, templateFolder).Read();
}

QByteArray WriteReportTemplate(const TReportTemplate& report)
{
    QByteArray bytes;
    QXmlStreamWriter w(&bytes);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    w.writeStartElement(RootTag);
    w.writeAttribute(QStringLiteral("version"), QString::number(FormatVersion));
    if (!report.Title.isEmpty())
        w.writeAttribute(QStringLiteral("title"), report.Title);
    for (const TReportPage& page : report.Pages) {
        w.writeStartElement(QStringLiteral("page"));
        w.writeAttribute(QStringLiteral("size"), PaperText(page));
        w.writeAttribute(QStringLiteral("orientation"), page.Landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
        const QMarginsF& m = page.Margins;
        // All four margins are always written, in the order ReadMargins expects.
        w.writeAttribute(QStringLiteral("margins"), QStringLiteral("%1 %2 %3 %4")
                                                        .arg(ReportAttr::NumberText(m.left()), ReportAttr::NumberText(m.top()),
                                                             ReportAttr::NumberText(m.right()), ReportAttr::NumberText(m.bottom())));
        // Only written when false, because true is the page's default.
        if (!page.TitleBeforeHeader)
            w.writeAttribute(QStringLiteral("title-before-header"), ReportAttr::BooleanText(false));
        for (const TReportBand& band : page.Bands)
            WriteBand(w, band);
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return bytes;
}

// Writes one object as an XML fragment, without a document start.
QString ObjectXml(const TReportView& view)
{
    QString text;
    QXmlStreamWriter w(&text);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    WriteObject(w, view);
    // Trimmed of the line breaks and indentation that auto-formatting puts around the fragment.
    return text.trimmed();
}

// Writes one band with its objects as an XML fragment, in the same way as ObjectXml.
QString BandXml(const TReportBand& band)
{
    QString text;
    QXmlStreamWriter w(&text);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    WriteBand(w, band);
    return text.trimmed();
}
