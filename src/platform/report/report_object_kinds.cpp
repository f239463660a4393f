/*
 * Keeps the process-wide list of object kinds, starting with the four built-in views. Callers can
 * add, replace, remove, look up and copy out kinds by tag. The list is a function-local static,
 * created on the first call to any of these functions.
 */
#include "platform/report/report_object_kinds.h"

#include <vector>

#include "platform/report/memo_view.h"
#include "platform/report/picture_view.h"
#include "platform/report/shape_views.h"

namespace {

template <typename TView>
TReportObjectKind BuiltIn(const QString& baseName, const QString& hint)
{
    // The kind takes its tag from the view class and has a null icon; Create makes a new default
    // view each time it is called.
    return {TView::KindName, baseName, hint, QImage(), [] { return std::unique_ptr<TReportView>(new TView); }};
}

std::vector<TReportObjectKind>& Kinds()
{
    static std::vector<TReportObjectKind> kinds{
        BuiltIn<TMemoView>(QStringLiteral("Memo"), QStringLiteral("Вставить текст")),
        BuiltIn<TPictureView>(QStringLiteral("Picture"), QStringLiteral("Вставить рисунок")),
        BuiltIn<TLineView>(QStringLiteral("Line"), QStringLiteral("Вставить линию")),
        BuiltIn<TRectView>(QStringLiteral("Rect"), QStringLiteral("Вставить прямоугольник")),
    };
    return kinds;
}

} // namespace

namespace TReportObjectKinds {

void Register(TReportObjectKind kind)
{
    // A kind whose tag is already known replaces the old one in place, keeping its position in
    // All; a kind with a new tag goes to the end.
    for (TReportObjectKind& known : Kinds())
        if (known.Tag == kind.Tag) {
            known = std::move(kind);
            return;
        }
    Kinds().push_back(std::move(kind));
}

void Unregister(const QString& tag)
{
    auto& kinds = Kinds();
    // Every kind with that tag is removed.
    std::erase_if(kinds, [&tag](const TReportObjectKind& k) { return k.Tag == tag; });
}

// The pointer points into the list, so a later Register that appends, or any Unregister, can
// invalidate it.
const TReportObjectKind* Find(const QString& tag)
{
    for (const TReportObjectKind& kind : Kinds())
        if (kind.Tag == tag)
            return &kind;
    return nullptr;
}

QList<TReportObjectKind> All()
{
    return QList<TReportObjectKind>(Kinds().begin(), Kinds().end());
}

} // namespace TReportObjectKinds
