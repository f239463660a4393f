/*
 * Shows a question in a centred, word-wrapped label above two buttons, the first being the
 * default. Each button closes the dialog with its own code, 1 or 2, and Run turns any other way of
 * closing into 0.
 */
#include "foundation/ui/btn_dlg2.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/ui/qt_messages.h"

TBtnDlg2::TBtnDlg2(const QString& text, const QString& button1, const QString& button2,
                   const QString& caption, QWidget* parent)
    : QDialog(parent), First(new QPushButton(button1, this)), Second(new QPushButton(button2, this))
{
    setWindowTitle(caption);
    auto* label = new QLabel(DisplayText(text), this);
    label->setObjectName(QStringLiteral("TextLabel"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setMinimumWidth(300);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(First);
    buttons->addWidget(Second);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label, 1);
    layout->addLayout(buttons);

    First->setDefault(true);
    connect(First, &QPushButton::clicked, this, [this] { done(1); });
    connect(Second, &QPushButton::clicked, this, [this] { done(2); });
}

int TBtnDlg2::Run()
{
    const int result = exec();
    // Escape and the title bar's close button end exec with 0; only done(1) or done(2) from the
    // buttons give 1 or 2, and any other code is folded into 0.
    return result == 1 || result == 2 ? result : 0;
}
