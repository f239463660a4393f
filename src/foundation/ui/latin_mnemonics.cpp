/*
 * Installs an application-wide event filter that maps a key pressed on the Latin layout to the
 * Russian letter on the same key, using a fixed table. In an open menu with no modifier, the key
 * is resent to the menu as that Russian letter unless an item already has the Latin letter as its
 * mnemonic. With Alt alone, the window's visible menu bars are searched for the Russian mnemonic
 * first, then its buttons, then labels with a buddy field.
 */
#include "foundation/ui/latin_mnemonics.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

namespace {

// The mnemonic letter of a caption, upper case ("&Файл" gives "Ф"); null without one.
QChar MnemonicOf(const QString& caption)
{
    const QKeySequence mnemonic = QKeySequence::mnemonic(caption);
    if (mnemonic.isEmpty())
        return {};
    // key() drops the Alt that the mnemonic sequence carries, leaving the letter's code; it is
    // upper-cased so that it compares equal to the table's upper-case letters.
    return QChar(static_cast<char16_t>(mnemonic[0].key())).toUpper();
}

bool Usable(const QAction* action, QChar letter)
{
    // Hidden or disabled actions and separators never match, so a mnemonic on them does not take
    // the key.
    return action->isVisible() && action->isEnabled() && !action->isSeparator() && MnemonicOf(action->text()) == letter;
}

// Alt+letter in a window: its menu bar's menu, else a button or a labelled field of the window.
bool OpenByMnemonic(QWidget* window, QChar letter)
{
    for (QMenuBar* bar : window->findChildren<QMenuBar*>())
        if (bar->isVisible())
            for (QAction* action : bar->actions())
                if (Usable(action, letter)) {
                    bar->setActiveAction(action);
                    return true;
                }
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->isVisible() && button->isEnabled() && MnemonicOf(button->text()) == letter) {
            button->setFocus(Qt::ShortcutFocusReason);
            // The button takes the focus the way a shortcut would move it, and only then is
            // clicked.
            button->click();
            return true;
        }
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->isVisible() && label->buddy() && label->buddy()->isEnabled() &&
            MnemonicOf(label->text()) == letter) {
            label->buddy()->setFocus(Qt::ShortcutFocusReason);
            return true;
        }
    return false;
}

bool HasLatinMnemonic(const QMenu& menu, int key)
{
    for (const QAction* action : menu.actions())
        if (Usable(action, QChar(static_cast<char16_t>(key))))
            return true;
    return false;
}

} // namespace

TLatinMnemonics::TLatinMnemonics(QObject* parent) : QObject(parent)
{
    // Because the filter sits on the application, it sees each key press before the widget it is
    // sent to.
    qApp->installEventFilter(this);
}

TLatinMnemonics::~TLatinMnemonics()
{
    // The application object may already be gone at this point; then there is nothing to remove
    // the filter from.
    if (qApp)
        qApp->removeEventFilter(this);
}

QChar TLatinMnemonics::RussianLetterOf(int key)
{
    // The Russian layout over the US one, key by key.
    static const struct
    {
        int Key;
        char16_t Letter;
    } keys[] = {
        {Qt::Key_Q, u'Й'},        {Qt::Key_W, u'Ц'},         {Qt::Key_E, u'У'},           {Qt::Key_R, u'К'},
        {Qt::Key_T, u'Е'},        {Qt::Key_Y, u'Н'},         {Qt::Key_U, u'Г'},           {Qt::Key_I, u'Ш'},
        {Qt::Key_O, u'Щ'},        {Qt::Key_P, u'З'},         {Qt::Key_BracketLeft, u'Х'}, {Qt::Key_BracketRight, u'Ъ'},
        {Qt::Key_A, u'Ф'},        {Qt::Key_S, u'Ы'},         {Qt::Key_D, u'В'},           {Qt::Key_F, u'А'},
        {Qt::Key_G, u'П'},        {Qt::Key_H, u'Р'},         {Qt::Key_J, u'О'},           {Qt::Key_K, u'Л'},
        {Qt::Key_L, u'Д'},        {Qt::Key_Semicolon, u'Ж'}, {Qt::Key_Apostrophe, u'Э'},  {Qt::Key_Z, u'Я'},
        {Qt::Key_X, u'Ч'},        {Qt::Key_C, u'С'},         {Qt::Key_V, u'М'},           {Qt::Key_B, u'И'},
        {Qt::Key_N, u'Т'},        {Qt::Key_M, u'Ь'},         {Qt::Key_Comma, u'Б'},       {Qt::Key_Period, u'Ю'},
        {Qt::Key_QuoteLeft, u'Ё'}};
    for (const auto& k : keys)
        if (k.Key == key)
            return QChar(k.Letter);
    return {};
}

bool TLatinMnemonics::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const QChar letter = RussianLetterOf(key->key());
    if (letter.isNull())
        return false;
    // Shift and keypad are ignored, so Alt+Shift+A counts as Alt+A; any other extra modifier, such
    // as Ctrl, makes both branches below pass the key on.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    auto* widget = static_cast<QWidget*>(watched);
    if (auto* menu = qobject_cast<QMenu*>(widget); menu && modifiers == Qt::NoModifier) {
        if (HasLatinMnemonic(*menu, key->key()))
            return false;
        // The menu chooses by the typed text: the same key typed with the Russian layout on.
        QKeyEvent russian(QEvent::KeyPress, letter.unicode(), key->modifiers(), QString(letter.toLower()));
        QCoreApplication::sendEvent(menu, &russian);
        // Returning true drops the original Latin key, so the menu does not act on it a second
        // time.
        return true;
    }
    if (modifiers == Qt::AltModifier && widget->window())
        return OpenByMnemonic(widget->window(), letter);
    return false;
}
