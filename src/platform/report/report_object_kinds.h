#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

#include "platform/report/report_view.h"

// One kind of object templates can hold: the built-in memo, picture, line and rectangle, and the
// kinds higher layers add (the position sketch). Templates name the kind by its tag; the
// designer's palette shows every kind with its hint and icon and names new objects after the
// base name ("Memo1", "OKFImage2").
struct TReportObjectKind
{
    QString Tag;
    QString BaseName;
    QString Hint;
    QImage Icon; // may be null
    std::function<std::unique_ptr<TReportView>()> Create;
};

// The kinds known to this process (UI thread only). The built-in kinds are always there.
namespace TReportObjectKinds {

// Adds a kind, or replaces the one with the same tag.
void Register(TReportObjectKind kind);
void Unregister(const QString& tag);
// nullptr when no kind has that tag.
const TReportObjectKind* Find(const QString& tag);
// Built-in kinds first, then the registered ones in the order they came.
QList<TReportObjectKind> All();

} // namespace TReportObjectKinds
