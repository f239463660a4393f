#pragma once

#include <QChar>
#include <QObject>

// Menus, buttons and labels with Russian mnemonics ("&Файл") reached with a Latin keyboard
// layout on: Alt with the key that carries the Russian letter on the Russian layout (A for "Ф")
// opens the menu of the window's menu bar, clicks the button or moves to the label's field, and
// in an open menu the key alone chooses the item, as if the Russian layout were on. Keys that
// something already answers (a Latin mnemonic, a shortcut such as Alt+X) are left alone.
// While alive, it watches the key presses of the whole application.
class TLatinMnemonics : public QObject
{
public:
    explicit TLatinMnemonics(QObject* parent = nullptr);
    ~TLatinMnemonics() override;

    // The Russian letter (upper case) on the key of a Qt key code of the Latin layout
    // (Qt::Key_A gives "Ф", Qt::Key_BracketLeft "Х"); a null QChar for other keys.
    static QChar RussianLetterOf(int key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
