#pragma once

#include <QHash>
#include <QStringList>
#include <gtest/gtest.h>

#include "platform/report/memo_view.h"
#include "platform/report/report.h"

// A data source over a list of texts; its current text is the variable of the same name as the
// source (upper-cased), so that "[ITEMS]" shows the current row of "Items".
class TListSource : public TReportDataSource
{
public:
    TListSource() = default;
    explicit TListSource(QStringList rows) : Rows(std::move(rows)) {}
    void First() override { Index = 0; }
    void Next() override { ++Index; }
    void Prior() override { --Index; }
    bool Eof() const override { return Index >= Rows.size(); }
    QString Current() const { return Index < Rows.size() ? Rows[Index] : QString(); }

    QStringList Rows;
    qsizetype Index = 0;
};

// A report whose template is given as the inner XML of its only page, with named list sources
// that answer their own name as variable.
class TReportFixture : public ::testing::Test
{
protected:
    // A page of 100 x 100 mm with 10 mm margins: 80 x 80 mm of body.
    void Load(const QString& bands, const QString& pageAttributes = QStringLiteral("size=\"100x100\" margins=\"10\""))
    {
        const QString xml = QStringLiteral("<diravir-report version=\"1\"><page %1>%2</page></diravir-report>")
                                .arg(pageAttributes, bands);
        Report.LoadFromText(xml.toUtf8(), QStringLiteral("test.xml"));
        Report.OnGetValue = [this](const QString& name, TExprValue& value) {
            const auto found = Sources.constFind(name.toUpper());
            if (found == Sources.cend())
                return false;
            value = found.value()->Current();
            return true;
        };
    }

    TListSource& Source(const QString& name, QStringList rows)
    {
        auto& source = Sources[name.toUpper()];
        source = std::make_shared<TListSource>(std::move(rows));
        Report.SetDataSource(name, source.get());
        return *source;
    }

    TPreparedReport Prepare() { return Report.Prepare(); }

    static QStringList Texts(const TPreparedPage& page)
    {
        QStringList texts;
        for (const auto& view : page.Objects)
            if (const auto* memo = dynamic_cast<const TMemoView*>(view.get()))
                texts << memo->ShownText();
        return texts;
    }

    static QStringList AllTexts(const TPreparedReport& report)
    {
        QStringList texts;
        for (size_t i = 0; i < report.Pages.size(); ++i)
            texts << QStringLiteral("-- %1").arg(i + 1) << Texts(report.Pages[i]);
        return texts;
    }

    // The first memo showing this text.
    static const TMemoView* Memo(const TPreparedPage& page, const QString& text)
    {
        for (const auto& view : page.Objects)
            if (const auto* memo = dynamic_cast<const TMemoView*>(view.get()); memo && memo->ShownText() == text)
                return memo;
        return nullptr;
    }

    static double TopOf(const TPreparedPage& page, const QString& text)
    {
        const TMemoView* memo = Memo(page, text);
        return memo ? memo->Geometry.top() : -1;
    }

    TReport Report;
    QHash<QString, std::shared_ptr<TListSource>> Sources;
};

// A memo across the page's body: <memo ...>text</memo>.
inline QString TplMemo(const QString& text, double top = 0, double height = 5, const QString& extra = {})
{
    return QStringLiteral("<memo left=\"0\" top=\"%1\" width=\"80\" height=\"%2\" %3>%4</memo>")
        .arg(top)
        .arg(height)
        .arg(extra, text);
}

inline QString TplBand(const QString& kind, double height, const QString& content, const QString& extra = {})
{
    return QStringLiteral("<band kind=\"%1\" height=\"%2\" %3>%4</band>").arg(kind).arg(height).arg(extra, content);
}
