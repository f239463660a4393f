/*
 * Checks RefuseUnstorableText on a one-line field and on a plain text area. The line edit drops a
 * typed character or a whole insert or paste if any character in it cannot be stored. The text
 * area keeps what can be stored of an insert and drops the other characters.
 */
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include "foundation/ui/storable_text.h"

// A stored text field refuses, as typed or pasted, what the files cannot keep.
TEST(StorableText, LineEditRefusesWhatTheFilesCannotKeep)
{
    QLineEdit edit;
    RefuseUnstorableText(&edit);
    // Sends a key press that carries only text, with key code 0, as typing does.
    const auto type = [&](const QString& text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QApplication::sendEvent(&edit, &press);
    };
    for (const QString& c : {QStringLiteral("Ё"), QStringLiteral("л"), QStringLiteral("ка")})
        type(c);
    // Typed characters outside the storable set are dropped one by one and the text so far stays.
    type(QStringLiteral("ë"));
    type(QString::fromUtf8("\xF0\x9F\x98\x80"));
    EXPECT_EQ(edit.text(), QStringLiteral("Ёлка"));
    edit.insert(QStringLiteral(" № 5"));
    EXPECT_EQ(edit.text(), QStringLiteral("Ёлка № 5"));
    edit.insert(QStringLiteral(" Zoë"));
    edit.insert(QString::fromUtf8(" \xF0\x9F\x98\x80"));
    edit.insert(QStringLiteral("中"));
    // A NUL character is refused as well.
    edit.insert(QString(QChar(0)));
    EXPECT_EQ(edit.text(), QStringLiteral("Ёлка № 5"));
    QApplication::clipboard()->setText(QStringLiteral("Zoë 中文"));
    // A paste holding any unstorable character is refused whole, even though its Latin letters and
    // space could be kept.
    edit.paste();
    EXPECT_EQ(edit.text(), QStringLiteral("Ёлка № 5"));
    QApplication::clipboard()->setText(QStringLiteral(" и ещё"));
    edit.paste();
    EXPECT_EQ(edit.text(), QStringLiteral("Ёлка № 5 и ещё"));
}

TEST(StorableText, NotesKeepWhatCanBeStoredOfAPaste)
{
    QPlainTextEdit notes;
    RefuseUnstorableText(&notes);
    notes.insertPlainText(QStringLiteral("первая\nвторая"));
    notes.insertPlainText(QString::fromUtf8(" Zoë 中文 \xF0\x9F\x98\x80!"));
    // Only the characters that cannot be stored are removed from the insert, so both spaces and
    // the "!" remain: " Zoë 中文 …!" becomes " Zo  !".
    EXPECT_EQ(notes.toPlainText(), QStringLiteral("первая\nвторая Zo  !"));
}
