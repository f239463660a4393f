/*
 * A window for editing a report template as XML text, with a palette, a message list and a live
 * page preview. Palette items and Insert menu entries build a band or object, turn it into XML and
 * splice it into the text at the cursor. Each edit restarts a single-shot timer whose CheckNow
 * parses the text into a TReport and binds data to it, either through BindDocument or with one row
 * per data band. It then prepares a limited number of pages and shows them, or lists the fault and
 * marks its line. File commands pass through AskToSave and RunDialog, and the document's modified
 * flag tracks unsaved changes.
 */
#include "platform/report/ui/report_designer.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTextBlock>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "foundation/error.h"
#include "foundation/messages.h"
#include "foundation/ui/file_filters.h"
#include "platform/report/memo_view.h"
#include "platform/report/report.h"
#include "platform/report/report_error.h"
#include "platform/report/report_object_kinds.h"
#include "platform/report/report_xml.h"
#include "platform/report/ui/report_pages_view.h"
#include "platform/report/ui/report_preview.h"
#include "platform/report/ui/report_xml_highlighter.h"

namespace {

const QString TemplateFilter = QStringLiteral("Шаблон отчета (*.xml)|*.xml|Все файлы (*.*)|*.*");
const QString TemplateExtension = QStringLiteral("*.xml");
// Palette items carry their tag under KindRole and a band flag under IsBandRole, while message
// items carry a line number under LineRole; LineRole may share KindRole's value because the two
// are read from different widgets.
constexpr int KindRole = Qt::UserRole;
constexpr int IsBandRole = Qt::UserRole + 1;
constexpr int LineRole = Qt::UserRole;
// The live preview stops here: a template that runs away must not freeze the designer.
constexpr int PreviewPageLimit = 200;

// Builds a one-page template whose report-title band is 15 high and holds a bold, centered
// 14-point memo that spans the page body width. It serializes that template through
// WriteReportTemplate, the same writer used for palette XML.
QString NewTemplateText()
{
    TReportTemplate design;
    design.Title = QStringLiteral("Новый отчет");
    TReportPage& page = design.Pages.emplace_back();
    TReportBand& title = page.Bands.emplace_back(TBandKind::ReportTitle);
    title.Name = QStringLiteral("ReportTitle1");
    title.Height = 15;
    auto memo = std::make_unique<TMemoView>();
    memo->Name = QStringLiteral("Memo1");
    memo->Geometry = QRectF(0, 0, page.BodyWidth(), 10);
    memo->Font.Size = 14;
    memo->Font.Bold = true;
    memo->Align = Qt::AlignHCenter;
    memo->Content = design.Title;
    title.Objects.push_back(std::move(memo));
    return QString::fromUtf8(WriteReportTemplate(design));
}

// "master-data" -> "MasterData".
QString BandBaseName(const QString& tag)
{
    // Empty pieces from leading, trailing or doubled dashes are skipped, so "a--b" gives "AB".
    QString name;
    for (const QString& word : tag.split(QLatin1Char('-')))
        if (!word.isEmpty())
            name += word.front().toUpper() + word.mid(1);
    return name;
}

// Returns the leading whitespace of the line, or the whole line when it is blank.
QString IndentOf(const QString& line)
{
    qsizetype n = 0;
    while (n < line.size() && line[n].isSpace())
        ++n;
    return line.left(n);
}

// Prefixes every line, a trailing empty one included, and always ends the result with a newline;
// insertAfter relies on that last newline when it chops one character.
QString Indented(const QString& xml, const QString& indent)
{
    QStringList lines = xml.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line.prepend(indent);
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// One row in every data band: what an empty document shows.
std::function<TReportDataSource*(const QString&)> EmptyDocumentSources()
{
    // The hash is shared by every copy of the returned function. Each name gets one single-row
    // source on first request and the same one later, and the pointers stay valid while the
    // function lives because the hash holds the sources through shared_ptr.
    auto sources = std::make_shared<QHash<QString, std::shared_ptr<TReportRowsSource>>>();
    return [sources](const QString& name) {
        std::shared_ptr<TReportRowsSource>& source = (*sources)[name];
        if (!source)
            source = std::make_shared<TReportRowsSource>(1);
        return source.get();
    };
}

} // namespace

TReportDesignerForm::TReportDesignerForm(const QString& reportFolder, QWidget* parent)
    : QMainWindow(parent), Folder(reportFolder)
{
    setObjectName(QStringLiteral("ReportDesignerForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    // RunDialog goes through this replaceable function instead of calling exec itself; the default
    // counts only an accepted dialog as success.
    RunFileDialog = [](QFileDialog& dialog) { return dialog.exec() == QDialog::Accepted; };

    Text = new QPlainTextEdit;
    Text->setObjectName(QStringLiteral("TemplateText"));
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSize(10);
    Text->setFont(mono);
    Text->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab stops are two space widths of the fixed-pitch font.
    Text->setTabStopDistance(QFontMetricsF(mono).horizontalAdvance(QLatin1Char(' ')) * 2);
    // The highlighter is parented to the document, so it lives as long as the text does.
    new TReportXmlHighlighter(Text->document());

    Messages = new QListWidget;
    Messages->setObjectName(QStringLiteral("Messages"));
    Messages->setWordWrap(true);
    Messages->setToolTip(QStringLiteral("Двойной щелчок или Enter переводит к строке с ошибкой"));

    Preview = new TReportPagesView;
    Preview->setObjectName(QStringLiteral("Preview"));
    Preview->setMinimumWidth(260);

    CreatePalette();

    auto* editorColumn = new QSplitter(Qt::Vertical);
    editorColumn->addWidget(Text);
    editorColumn->addWidget(Messages);
    editorColumn->setStretchFactor(0, 5);
    editorColumn->setStretchFactor(1, 1);

    auto* paletteBox = new QWidget;
    auto* paletteLayout = new QVBoxLayout(paletteBox);
    paletteLayout->setContentsMargins(0, 0, 0, 0);
    auto* paletteCaption = new QLabel(QStringLiteral("&Палитра"));
    paletteCaption->setBuddy(PaletteTree);
    paletteLayout->addWidget(paletteCaption);
    paletteLayout->addWidget(PaletteTree);
    auto* insertButton = new QPushButton(QStringLiteral("&Вставить"));
    insertButton->setObjectName(QStringLiteral("InsertButton"));
    // The button does the same as activating the current palette entry.
    connect(insertButton, &QPushButton::clicked, this, [this] { PaletteActivated(PaletteTree->currentItem()); });
    paletteLayout->addWidget(insertButton);

    auto* split = new QSplitter(Qt::Horizontal);
    split->addWidget(paletteBox);
    split->addWidget(editorColumn);
    split->addWidget(Preview);
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 3);
    split->setStretchFactor(2, 2);
    split->setSizes({250, 610, 420});
    setCentralWidget(split);

    Position = new QLabel;
    statusBar()->addWidget(Position);
    // Each text change restarts the single-shot timer, so a check runs 700 ms after the last edit
    // and not on every keystroke.
    CheckTimer = new QTimer(this);
    CheckTimer->setSingleShot(true);
    CheckTimer->setInterval(700);
    connect(CheckTimer, &QTimer::timeout, this, [this] { CheckNow(); });
    connect(Text, &QPlainTextEdit::textChanged, CheckTimer, qOverload<>(&QTimer::start));
    connect(Text->document(), &QTextDocument::modificationChanged, this, [this] { UpdateTitle(); });
    connect(Text, &QPlainTextEdit::cursorPositionChanged, this, [this] { ShowCursorPosition(); });
    connect(Messages, &QListWidget::itemActivated, this, [this] { GoToMessageLine(); });

    CreateActions();
    setTabOrder(PaletteTree, insertButton);
    setTabOrder(insertButton, Text);
    setTabOrder(Text, Messages);
    setTabOrder(Messages, Preview);
    // The window takes 90% of the parent's screen, or of the primary screen, and falls back to
    // 1200x800 when no screen is found.
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    resize(screen ? screen->availableSize() * 0.9 : QSize(1200, 800));
    // The editor is still empty and unmodified here, so AskToSave lets NewTemplate fill in the
    // starting text and run the first check.
    NewTemplate();
}

TReportDesignerForm::~TReportDesignerForm() = default;

void TReportDesignerForm::CreateActions()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Шаблон"));
    QAction* newAction = file->addAction(QStringLiteral("&Новый"), this, [this] { NewTemplate(); });
    newAction->setShortcut(QKeySequence::New);
    QAction* openAction = file->addAction(QStringLiteral("&Открыть..."), this, [this] { Open(); });
    openAction->setShortcut(QKeySequence::Open);
    QAction* saveAction = file->addAction(QStringLiteral("&Сохранить"), this, [this] { Save(); });
    saveAction->setShortcut(QKeySequence::Save);
    QAction* saveAsAction = file->addAction(QStringLiteral("Сохранить &как..."), this, [this] { SaveAs(); });
    saveAsAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    file->addSeparator();
    QAction* closeAction = file->addAction(QStringLiteral("&Закрыть"), this, [this] { close(); });
    closeAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));

    QMenu* insert = menuBar()->addMenu(QStringLiteral("&Вставка"));
    QMenu* bands = insert->addMenu(QStringLiteral("&Полоса"));
    // The tag is captured by value, so each menu entry inserts its own kind of band.
    for (const TBandKind kind : AllBandKinds) {
        const QString tag = BandKindTag(kind);
        bands->addAction(BandKindCaption(kind), this, [this, tag] { InsertBand(tag); });
    }
    QMenu* objects = insert->addMenu(QStringLiteral("&Объект"));
    for (const TReportObjectKind& kind : TReportObjectKinds::All()) {
        const QString tag = kind.Tag;
        QAction* action = objects->addAction(kind.Hint, this, [this, tag] { InsertObject(tag); });
        if (!kind.Icon.isNull())
            action->setIcon(QIcon(QPixmap::fromImage(kind.Icon)));
    }

    QMenu* check = menuBar()->addMenu(QStringLiteral("&Проверка"));
    QAction* checkAction = check->addAction(QStringLiteral("&Проверить"), this, [this] { CheckNow(); });
    checkAction->setShortcut(QKeySequence(Qt::Key_F9));
    QAction* previewAction = check->addAction(QStringLiteral("Предварительный п&росмотр..."), this, [this] { ShowFullPreview(); });
    previewAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));

    QToolBar* tools = addToolBar(QStringLiteral("Дизайнер"));
    tools->setObjectName(QStringLiteral("DesignerToolBar"));
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tools->setMovable(false);
    for (QAction* action : {newAction, openAction, saveAction, checkAction, previewAction})
        tools->addAction(action);
    // Tooltips of the actions that have shortcuts show the text without '&' mnemonics plus the
    // shortcut, for example "Сохранить (Ctrl+S)".
    for (QAction* action : {newAction, openAction, saveAction, saveAsAction, closeAction, checkAction, previewAction})
        if (!action->shortcut().isEmpty())
            action->setToolTip(QStringLiteral("%1 (%2)").arg(action->text().remove(QLatin1Char('&')),
                                                             action->shortcut().toString(QKeySequence::NativeText)));
}

void TReportDesignerForm::CreatePalette()
{
    PaletteTree = new QTreeWidget;
    PaletteTree->setObjectName(QStringLiteral("Palette"));
    PaletteTree->setHeaderHidden(true);
    PaletteTree->setRootIsDecorated(true);
    auto* bands = new QTreeWidgetItem(PaletteTree, {QStringLiteral("Полосы")});
    for (const TBandKind kind : AllBandKinds) {
        auto* item = new QTreeWidgetItem(bands, {BandKindCaption(kind)});
        item->setData(0, KindRole, BandKindTag(kind));
        item->setData(0, IsBandRole, true);
        item->setToolTip(0, QStringLiteral("<band kind=\"%1\">").arg(BandKindTag(kind)).toHtmlEscaped());
    }
    auto* objects = new QTreeWidgetItem(PaletteTree, {QStringLiteral("Объекты")});
    for (const TReportObjectKind& kind : TReportObjectKinds::All()) {
        auto* item = new QTreeWidgetItem(objects, {kind.Hint});
        item->setData(0, KindRole, kind.Tag);
        item->setData(0, IsBandRole, false);
        item->setToolTip(0, QStringLiteral("<%1>, имя %2N").arg(kind.Tag, kind.BaseName).toHtmlEscaped());
        if (!kind.Icon.isNull())
            item->setIcon(0, QIcon(QPixmap::fromImage(kind.Icon)));
    }
    PaletteTree->expandAll();
    // Starting on the first band entry means the Insert button works before the user picks
    // anything.
    PaletteTree->setCurrentItem(bands->child(0));
    connect(PaletteTree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) { PaletteActivated(item); });
}

void TReportDesignerForm::PaletteActivated(QTreeWidgetItem* item)
{
    // Category rows carry no KindRole data, so activating them does nothing.
    if (!item || item->data(0, KindRole).isNull())
        return;
    const QString tag = item->data(0, KindRole).toString();
    if (item->data(0, IsBandRole).toBool())
        InsertBand(tag);
    else
        InsertObject(tag);
    Text->setFocus();
}

QString TReportDesignerForm::NextObjectName(const QString& baseName) const
{
    const QString text = Text->toPlainText();
    int number = 1;
    // Looks for name="BaseN" anywhere in the raw text and takes the first free N. With Memo1 and
    // Memo3 present it gives Memo2. Any element or text holding that attribute string counts as
    // taken.
    while (text.contains(QStringLiteral("name=\"%1%2\"").arg(baseName).arg(number)))
        ++number;
    return baseName + QString::number(number);
}

void TReportDesignerForm::InsertBand(const QString& kindTag)
{
    TBandKind kind;
    if (!BandKindFromTag(kindTag, kind))
        return;
    TReportBand band(kind);
    band.Name = NextObjectName(BandBaseName(kindTag));
    // Data and header bands start 6 high and all other kinds 10.
    band.Height = IsDataBand(kind) || IsHeaderBand(kind) ? 6 : 10;
    QString xml = BandXml(band);
    // A data band needs its source; the empty one makes the check say so.
    if (IsDataBand(kind))
        xml.replace(QLatin1String("/>"), QLatin1String(" source=\"\"/>"));
    InsertLines(xml, false);
}

void TReportDesignerForm::InsertObject(const QString& kindTag)
{
    const TReportObjectKind* kind = TReportObjectKinds::Find(kindTag);
    if (!kind)
        return;
    std::unique_ptr<TReportView> view = kind->Create();
    view->Name = NextObjectName(kind->BaseName);
    // A non-line object with an empty box gets 40x6. A line with a null box becomes a 40-wide,
    // 0-high horizontal line. A line with one zero side, such as 40x0, is kept as it is.
    if (view->Geometry.isEmpty() && view->Kind() != QLatin1String("line"))
        view->Geometry = QRectF(0, 0, 40, 6);
    else if (view->Geometry.isNull())
        view->Geometry = QRectF(0, 0, 40, 0);
    InsertLines(ObjectXml(*view), true);
}

// Objects go into the band at the cursor (or beside the object there); bands go between bands.
void TReportDesignerForm::InsertLines(const QString& xml, bool asChild)
{
    // The edit block makes the whole insertion a single undo step.
    QTextCursor cursor = Text->textCursor();
    cursor.beginEditBlock();
    QTextBlock block = cursor.block();
    const QString line = block.text();
    const QString trimmed = line.trimmed();
    const QString indent = IndentOf(line);
    // Inserts at the start of the block. The text ends in a newline, so the original line moves
    // below it.
    const auto insertBefore = [&cursor](const QTextBlock& at, const QString& text) {
        cursor.setPosition(at.position());
        cursor.insertText(text);
    };
    // Moves to the end of the block's text (length minus the block separator), then adds a newline
    // and the text without its own trailing newline, so the original line is followed by the new
    // lines.
    const auto insertAfter = [&cursor](const QTextBlock& at, const QString& text) {
        cursor.setPosition(at.position() + at.length() - 1);
        cursor.insertText(QStringLiteral("\n") + text.chopped(1));
    };
    if (asChild) {
        // A self-closing band is opened: the selection runs from its "/>" to the end of the line
        // and is replaced by ">", the object indented two more spaces, and a closing tag at the
        // band's indent.
        if (trimmed.startsWith(QLatin1String("<band")) && trimmed.endsWith(QLatin1String("/>"))) {
            // An empty band opens to take the object.
            cursor.setPosition(block.position() + static_cast<int>(line.lastIndexOf(QLatin1String("/>"))));
            cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
            cursor.insertText(QStringLiteral(">\n") + Indented(xml, indent + QStringLiteral("  ")) + indent
                              + QStringLiteral("</band>"));
        } else if (trimmed.startsWith(QLatin1String("<band"))) {
            // On an opening band tag, the object becomes the first child, one level deeper.
            insertAfter(block, Indented(xml, indent + QStringLiteral("  ")));
        } else {
            // On any other line, the object goes above that line at the same indent, as a sibling
            // of whatever is there.
            insertBefore(block, Indented(xml, indent));
        }
    } else {
        bool done = false;
        // Scans down from the cursor line. A band or the page end is met first: insert above it,
        // one level deeper than </page>. A closing band tag is met first, so the cursor is inside
        // a band: insert after it. Nothing is found: insert above the cursor line.
        for (QTextBlock b = block; b.isValid() && !done; b = b.next()) {
            const QString t = b.text().trimmed();
            if (t.startsWith(QLatin1String("<band")) || t.startsWith(QLatin1String("</page>"))) {
                const QString bandIndent = t.startsWith(QLatin1String("</page>")) ? IndentOf(b.text()) + QStringLiteral("  ")
                                                                                  : IndentOf(b.text());
                insertBefore(b, Indented(xml, bandIndent));
                done = true;
            } else if (t.startsWith(QLatin1String("</band>"))) {
                insertAfter(b, Indented(xml, IndentOf(b.text())));
                done = true;
            }
        }
        if (!done)
            insertBefore(block, Indented(xml, indent));
    }
    cursor.endEditBlock();
    // The cursor is left at the end of the inserted text.
    Text->setTextCursor(cursor);
    Text->ensureCursorVisible();
}

std::unique_ptr<TReport> TReportDesignerForm::LoadedFromText(QString* fault, int* faultLine) const
{
    auto report = std::make_unique<TReport>();
    // The file name and folder handed to the loader come from the current file, or from the
    // designer's folder while the template is unsaved.
    const QString name = CurrentFile.isEmpty() ? QStringLiteral("Новый отчет") : QFileInfo(CurrentFile).fileName();
    const QString folder = CurrentFile.isEmpty() ? Folder : QFileInfo(CurrentFile).absolutePath();
    try {
        report->LoadFromText(Text->toPlainText().toUtf8(), name, folder);
    } catch (const TReportError& e) {
        *fault = e.Message();
        *faultLine = e.Line();
        // On a load fault, the message and line go back through the out-parameters and no report
        // is returned.
        return nullptr;
    }
    // A bound document supplies real data; without one, each data band gets the one-row source, so
    // its layout still shows.
    if (BindDocument)
        BindDocument(*report);
    else
        report->OnFindDataSource = EmptyDocumentSources();
    return report;
}

bool TReportDesignerForm::CheckNow()
{
    // Stops a pending timed check so an explicit one is not repeated.
    CheckTimer->stop();
    ShowCursorPosition();
    Messages->clear();
    MarkLine(0);
    QString fault;
    int line = 0;
    const auto addFault = [&] {
        auto* item = new QListWidgetItem(QString(fault).replace(QLatin1String("\r\n"), QLatin1String("\n")), Messages);
        item->setData(LineRole, line);
        item->setForeground(QColor(0xb0, 0x00, 0x00));
        MarkLine(line);
    };
    std::unique_ptr<TReport> report = LoadedFromText(&fault, &line);
    if (!report) {
        addFault();
        Preview->SetStale(QStringLiteral("В шаблоне ошибка: просмотр показывает последний верный вариант"));
        return false;
    }
    // Preparation is told to go on only while the page count is at most PreviewPageLimit; the
    // TReportCancelled branch below handles the stop.
    report->OnProgress = [](int pages) { return pages <= PreviewPageLimit; };
    try {
        const TPreparedReport prepared = report->Prepare();
        Preview->SetPages(prepared);
    } catch (const TReportCancelled&) {
        fault = QStringLiteral("Отчет больше %1 страниц: просмотр остановлен").arg(PreviewPageLimit);
        addFault();
        return true;
    } catch (const TReportError& e) {
        fault = e.Message();
        line = e.Line();
        addFault();
        Preview->SetStale(QStringLiteral("Отчет не подготовлен: просмотр показывает последний верный вариант"));
        return false;
    } catch (const std::exception& e) {
        fault = ErrorText(e);
        addFault();
        return false;
    }
    auto* ok = new QListWidgetItem(QStringLiteral("Ошибок нет"), Messages);
    ok->setForeground(QColor(0x00, 0x70, 0x00));
    return true;
}

void TReportDesignerForm::ShowFullPreview()
{
    QString fault;
    int line = 0;
    std::unique_ptr<TReport> report = LoadedFromText(&fault, &line);
    if (!report) {
        // On a load fault, the check runs to list and mark the fault, and the message is also
        // shown in a dialog.
        CheckNow();
        ShowError(fault);
        return;
    }
    try {
        // The full preview has no page limit and opens only when preparation returns pages.
        if (std::optional<TPreparedReport> prepared = PrepareReportWithProgress(*report, this))
            ShowReportPreview(*prepared, this);
    } catch (const std::exception& e) {
        ShowError(ErrorText(e));
    }
}

void TReportDesignerForm::MarkLine(int line)
{
    QList<QTextEdit::ExtraSelection> marks;
    // The line number is 1-based; 0 or a line past the end leaves no mark.
    if (line > 0) {
        const QTextBlock block = Text->document()->findBlockByNumber(line - 1);
        if (block.isValid()) {
            QTextEdit::ExtraSelection mark;
            mark.format.setBackground(QColor(0xff, 0xd8, 0xd8));
            // The mark covers the whole editor width, not just the line's text.
            mark.format.setProperty(QTextFormat::FullWidthSelection, true);
            mark.cursor = QTextCursor(block);
            marks << mark;
        }
    }
    Text->setExtraSelections(marks);
}

void TReportDesignerForm::GoToMessageLine()
{
    const QListWidgetItem* item = Messages->currentItem();
    // The "no errors" item and unlocated faults hold no line, read as 0, so nothing happens.
    const int line = item ? item->data(LineRole).toInt() : 0;
    if (line <= 0)
        return;
    const QTextBlock block = Text->document()->findBlockByNumber(line - 1);
    if (!block.isValid())
        return;
    Text->setTextCursor(QTextCursor(block));
    Text->centerCursor();
    Text->setFocus();
}

void TReportDesignerForm::ShowCursorPosition()
{
    const QTextCursor cursor = Text->textCursor();
    Position->setText(QStringLiteral("Строка %1, столбец %2   Документ: %3")
                          .arg(cursor.blockNumber() + 1)
                          .arg(cursor.positionInBlock() + 1)
                          .arg(BindDocument ? DocumentCaption : QStringLiteral("пустой (по строке в каждой полосе данных)")));
}

void TReportDesignerForm::UpdateTitle()
{
    const QString name = CurrentFile.isEmpty() ? QStringLiteral("Новый отчет") : QFileInfo(CurrentFile).fileName();
    // The [*] placeholder shows only while setWindowModified is true.
    setWindowTitle(QStringLiteral("Дизайнер отчетов - %1[*]").arg(name));
    setWindowModified(Modified());
}

bool TReportDesignerForm::Modified() const
{
    return Text->document()->isModified();
}

bool TReportDesignerForm::AskToSave()
{
    if (!Modified())
        return true;
    const QString name = CurrentFile.isEmpty() ? QStringLiteral("Новый отчет") : QFileInfo(CurrentFile).fileName();
    // Answer 1 saves and returns whether saving worked, 2 discards, and anything else cancels;
    // false keeps the current text and stops the caller.
    switch (BtnDlg2(QStringLiteral("Сохранить изменения в шаблоне «%1»?").arg(name), QStringLiteral("Сохранить"),
                    QStringLiteral("Не сохранять"), QStringLiteral("Вопрос"))) {
    case 1: return Save();
    case 2: return true;
    default: return false;
    }
}

void TReportDesignerForm::NewTemplate()
{
    if (!AskToSave())
        return;
    CurrentFile.clear();
    Text->setPlainText(NewTemplateText());
    // The flag is cleared so the freshly loaded starting text does not count as an unsaved change.
    Text->document()->setModified(false);
    UpdateTitle();
    CheckNow();
}

bool TReportDesignerForm::RunDialog(QFileDialog& dialog)
{
    // The dialog starts in the current file's folder, or in the designer's folder for a new
    // template, with the template filter selected.
    const QStringList filters = DialogFilters(TemplateFilter);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.value(0));
    dialog.setDefaultSuffix(DefaultSuffix(TemplateExtension));
    dialog.setDirectory(CurrentFile.isEmpty() ? Folder : QFileInfo(CurrentFile).absolutePath());
    // Success needs an accepted dialog that returned at least one file.
    return RunFileDialog(dialog) && !dialog.selectedFiles().isEmpty();
}

void TReportDesignerForm::Open()
{
    if (!AskToSave())
        return;
    QFileDialog dialog(this, QStringLiteral("Открыть шаблон отчета"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (RunDialog(dialog))
        OpenTemplate(dialog.selectedFiles().first());
}

bool TReportDesignerForm::OpenTemplate(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowError(QStringLiteral("Невозможно открыть файл отчета!\r\nФайл: %1.").arg(QDir::toNativeSeparators(fileName)));
        return false;
    }
    // The file is read as UTF-8, the same encoding SaveTemplate writes.
    Text->setPlainText(QString::fromUtf8(file.readAll()));
    Text->document()->setModified(false);
    // The absolute path is kept so loading and later dialogs resolve against that file's folder.
    CurrentFile = QFileInfo(fileName).absoluteFilePath();
    UpdateTitle();
    CheckNow();
    return true;
}

bool TReportDesignerForm::Save()
{
    // A template that was never saved goes through the Save As dialog.
    return CurrentFile.isEmpty() ? SaveAs() : SaveTemplate(CurrentFile);
}

bool TReportDesignerForm::SaveAs()
{
    QFileDialog dialog(this, QStringLiteral("Сохранить шаблон отчета"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!CurrentFile.isEmpty())
        dialog.selectFile(QFileInfo(CurrentFile).fileName());
    return RunDialog(dialog) && SaveTemplate(dialog.selectedFiles().first());
}

bool TReportDesignerForm::SaveTemplate(const QString& fileName)
{
    // Saving always runs a check first. If it fails, the first message is shown with CRLF line
    // breaks and the save goes on only after confirmation.
    if (!CheckNow()) {
        const QString fault = Messages->count() > 0 ? Messages->item(0)->text() : QString();
        if (!ShowConfirm(QStringLiteral("В шаблоне есть ошибка:\r\n%1\r\n\r\nСохранить его все равно?")
                             .arg(QString(fault).replace(QLatin1Char('\n'), QLatin1String("\r\n")))))
            return false;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // open, write or commit leaves the old file in place.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(Text->toPlainText().toUtf8()) < 0 || !file.commit()) {
        ShowError(QStringLiteral("Не удалось сохранить шаблон отчета в файл %1").arg(QDir::toNativeSeparators(fileName)));
        return false;
    }
    // The file name and the saved state change only after a successful commit.
    CurrentFile = QFileInfo(fileName).absoluteFilePath();
    Text->document()->setModified(false);
    UpdateTitle();
    return true;
}

void TReportDesignerForm::closeEvent(QCloseEvent* event)
{
    // Closing is refused when the user cancels or the save fails.
    if (AskToSave())
        event->accept();
    else
        event->ignore();
}
