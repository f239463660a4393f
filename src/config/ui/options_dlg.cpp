/*
 * Modal editor of the behaviour options: six check boxes in a general group and a registry group,
 * plus a spin box for the recovery interval. SetValues copies a TOptionValues into the widgets,
 * Values builds a fresh one from them, and Run joins the two around a modal run, writing back only
 * on OK. The widgets are public members, so they can be reached without the value struct.
 */
#include "config/ui/options_dlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// Creates a check box with a caption and an object name. It has no parent until a layout adds it
// to its group box.
QCheckBox* Check(const char* name, const QString& caption)
{
    auto* box = new QCheckBox(caption);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}
} // namespace

TOptionsDlg::TOptionsDlg(QWidget* parent)
    : QDialog(parent),
      AlertIfNotFullCheck(Check("AlertIfNotFullCheck", QStringLiteral("Выдавать сообщение при расчете неполного заказа"))),
      AutoLoadCurrencyCheck(Check("AutoLoadCurrencyCheck", QStringLiteral("Автозагрузка курсов валют"))),
      AutoRegCheck(Check("AutoRegCheck", QStringLiteral("Авторегистрация и обновление при сохранении заказа"))),
      AutoOpenRegCheck(Check("AutoOpenRegCheck", QStringLiteral("Автоматическая загрузка реестра при загрузке"))),
      MoveToRecycledCheck(Check("MoveToRecycledCheck", QStringLiteral("Перемещать удаленные из реестра заказы в мусорку"))),
      ShowDealerExportsCheck(Check("ShowDealerExportsCheck", QStringLiteral("Показывать экспорт для дилеров в меню \"Сервис\""))),
      RecoveryIntervalEdit(new QSpinBox)
{
    setObjectName(QStringLiteral("OptionsDlg"));
    setWindowTitle(QStringLiteral("Параметры"));
    auto* general = new QGroupBox(QStringLiteral("Общие"));
    // The check boxes follow a placement order of their own, not the member order: alert, currency
    // and dealer exports go under the general group, and the other three go under the registry
    // group.
    auto* generalLayout = new QVBoxLayout(general);
    generalLayout->addWidget(AlertIfNotFullCheck);
    generalLayout->addWidget(AutoLoadCurrencyCheck);
    generalLayout->addWidget(ShowDealerExportsCheck);
    auto* registry = new QGroupBox(QStringLiteral("Реестр и файлы заказов"));
    auto* registryLayout = new QVBoxLayout(registry);
    registryLayout->addWidget(AutoRegCheck);
    registryLayout->addWidget(AutoOpenRegCheck);
    registryLayout->addWidget(MoveToRecycledCheck);

    // A crash costs at most this much work; 0 for those who want no copies of their orders kept.
    RecoveryIntervalEdit->setObjectName(QStringLiteral("RecoveryIntervalEdit"));
    RecoveryIntervalEdit->setRange(0, 3600);
    RecoveryIntervalEdit->setSuffix(QStringLiteral(" с"));
    // The special text replaces the number at the range's minimum, so 0 shows as words instead of
    // "0 с".
    RecoveryIntervalEdit->setSpecialValueText(QStringLiteral("не сохранять"));
    auto* recovery = new QHBoxLayout;
    // The '&' defines a mnemonic, and the buddy link sends it to the spin box.
    auto* recoveryLabel = new QLabel(QStringLiteral("&Копия изменённых документов для восстановления после сбоя каждые"));
    recoveryLabel->setBuddy(RecoveryIntervalEdit);
    recovery->addWidget(recoveryLabel);
    recovery->addWidget(RecoveryIntervalEdit);
    recovery->addStretch();
    generalLayout->addLayout(recovery);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(general);
    layout->addWidget(registry);
    layout->addStretch();
    layout->addWidget(buttons);
    // A fixed size constraint keeps the dialog at its size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TOptionsDlg::SetValues(const TOptionValues& v)
{
    AlertIfNotFullCheck->setChecked(v.AlertIfNotFull);
    AutoLoadCurrencyCheck->setChecked(v.AutoLoadCurrency);
    AutoRegCheck->setChecked(v.AutoReg);
    AutoOpenRegCheck->setChecked(v.AutoOpenReg);
    MoveToRecycledCheck->setChecked(v.MoveToRecycled);
    ShowDealerExportsCheck->setChecked(v.ShowDealerExports);
    // QSpinBox clamps to its range, so a stored 5000 shows as 3600 and Values then returns 3600,
    // while a negative value becomes 0.
    RecoveryIntervalEdit->setValue(v.RecoveryInterval);
}

TOptionValues TOptionsDlg::Values() const
{
    TOptionValues v;
    v.AlertIfNotFull = AlertIfNotFullCheck->isChecked();
    v.AutoLoadCurrency = AutoLoadCurrencyCheck->isChecked();
    v.AutoReg = AutoRegCheck->isChecked();
    v.AutoOpenReg = AutoOpenRegCheck->isChecked();
    v.MoveToRecycled = MoveToRecycledCheck->isChecked();
    v.ShowDealerExports = ShowDealerExportsCheck->isChecked();
    v.RecoveryInterval = RecoveryIntervalEdit->value();
    return v;
}

bool TOptionsDlg::Run(TOptionValues& values, QWidget* parent)
{
    TOptionsDlg dialog(parent);
    dialog.SetValues(values);
    if (const QScreen* screen = QApplication::primaryScreen()) {
        // The size is settled before centring so that rect() is final. Without a primary screen
        // the dialog is not moved.
        dialog.adjustSize();
        dialog.move(screen->availableGeometry().center() - dialog.rect().center());
    }
    if (dialog.exec() != QDialog::Accepted)
        return false;
    values = dialog.Values();
    return true;
}
