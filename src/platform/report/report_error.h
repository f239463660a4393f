#pragma once

#include "foundation/error.h"

// A template that cannot be read or run. The message names the template and the place, so that
// whoever edits the template finds the fault:
// "Шаблон отчета «Заказ.xml», строка 12, столбец 5:\r\nнеизвестная полоса «mastr-data»"
// "Шаблон отчета «Заказ.xml», строка 14 (объект Memo3, полоса MasterData1):\r\n<the fault>".
class TReportError : public TError
{
public:
    TReportError(const QString& templateName, int line, int column, const QString& place, const QString& detail);

    const QString& Detail() const { return DetailText; }
    int Line() const { return SourceLine; }

private:
    QString DetailText;
    int SourceLine;
};

// The user stopped the preparation of a report.
class TReportCancelled : public TError
{
public:
    TReportCancelled();
};

// A value in a template that cannot be read (an attribute, a memo text); the reader adds the place.
class TReportSyntaxError : public TError
{
public:
    using TError::TError;
};
