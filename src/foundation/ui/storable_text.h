#pragma once

#include <QValidator>

class QLineEdit;
class QPlainTextEdit;

// The order, selection and settings files keep text in Windows-1251: a character the page lacks
// would come back as "?", a zero would cut the text. The text fields whose value is stored refuse
// such characters as they are typed or pasted, so that nothing is changed without a word later.
class TStorableTextValidator : public QValidator
{
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

// One line per field: the edit refuses what cannot be stored (a paste holding such a character
// is refused whole).
void RefuseUnstorableText(QLineEdit* edit);
// Multi-line notes: characters that cannot be stored are taken out of what is typed or pasted,
// with a beep.
void RefuseUnstorableText(QPlainTextEdit* edit);
