/*
 * Builds one auto-raised tool button per entry, in the order given, showing a text glyph and using
 * the entry's hint as both tool tip and status tip. Each button is kept by kind for lookup, and
 * the kinds are kept in their order. A click is re-emitted as Clicked with the button's kind.
 */
#include "foundation/ui/navigator.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace {
QString Glyph(TNavButton b)
{
    switch (b) {
    case TNavButton::First: return QStringLiteral("|◀");
    case TNavButton::Prior: return QStringLiteral("◀");
    case TNavButton::Next: return QStringLiteral("▶");
    case TNavButton::Last: return QStringLiteral("▶|");
    case TNavButton::Insert: return QStringLiteral("+");
    case TNavButton::Edit: return QStringLiteral("✎");
    case TNavButton::Post: return QStringLiteral("✔");
    case TNavButton::Cancel: return QStringLiteral("✘");
    case TNavButton::Refresh: return QStringLiteral("↻");
    }
    return {};
}
} // namespace

TNavigator::TNavigator(const QList<TEntry>& buttons, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    for (const TEntry& entry : buttons) {
        auto* button = new QToolButton(this);
        button->setText(Glyph(entry.Button));
        button->setToolTip(entry.Hint);
        button->setStatusTip(entry.Hint);
        button->setAutoRaise(true);
        button->setMinimumWidth(26);
        layout->addWidget(button);
        // If a kind is listed twice it gets two buttons, but the map keeps only the later one
        // while Order holds the kind twice.
        Buttons.insert(entry.Button, button);
        Order << entry.Button;
        const TNavButton which = entry.Button;
        connect(button, &QToolButton::clicked, this, [this, which] { emit Clicked(which); });
    }
}
