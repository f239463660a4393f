/*
 * Keeps text that the stored files cannot hold out of edits. Line edits get a validator; plain
 * text edits get a content-change handler. Both judge text through UnstorableCharacter.
 */
#include "foundation/ui/storable_text.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "foundation/cp1251.h"

QValidator::State TStorableTextValidator::validate(QString& input, int&) const
{
    return UnstorableCharacter(input).isEmpty() ? Acceptable : Invalid;
}

void RefuseUnstorableText(QLineEdit* edit) { edit->setValidator(new TStorableTextValidator(edit)); }

void RefuseUnstorableText(QPlainTextEdit* edit)
{
    QObject::connect(edit->document(), &QTextDocument::contentsChange, edit, [edit](int position, int, int added) {
        // A removal alone cannot bring in a bad character.
        if (added <= 0)
            return;
        QTextCursor cursor(edit->document());
        cursor.setPosition(position);
        cursor.setPosition(position + added, QTextCursor::KeepAnchor);
        // The document's own paragraph and line separators stand for line breaks, which are stored.
        QString inserted = cursor.selectedText();
        inserted.replace(QChar::ParagraphSeparator, QLatin1Char('\n')).replace(QChar::LineSeparator, QLatin1Char('\n'));
        if (UnstorableCharacter(inserted).isEmpty())
            return;
        QString kept;
        for (qsizetype i = 0; i < inserted.size(); ++i) {
            // A surrogate pair is judged and kept as one character, so half of a pair is never
            // left in the text.
            const bool pair = inserted.at(i).isHighSurrogate() && i + 1 < inserted.size() && inserted.at(i + 1).isLowSurrogate();
            const QString one = inserted.mid(i, pair ? 2 : 1);
            if (UnstorableCharacter(one).isEmpty())
                kept += one;
            i += pair ? 1 : 0;
        }
        // The beep tells the user that characters were dropped before the insertion is replaced.
        QApplication::beep();
        // Replacing the insertion raises this signal again with storable text only.
        cursor.insertText(kept);
    });
}
