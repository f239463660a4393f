/*
 * Modal chooser of one configuration name from a fixed list. Choose builds the dialog, lets
 * SetConfigs fill the combo box, preselect an entry and centre the window, runs it modally and on
 * OK hands back the text that Chosen reads from the combo box.
 */
#include "config/ui/config_list_dlg.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TConfigListDlg::TConfigListDlg(QWidget* parent) : QDialog(parent), ConfigCombo(new QComboBox)
{
    setObjectName(QStringLiteral("ConfigListDlg"));
    setWindowTitle(QStringLiteral("Конфигурация"));
    ConfigCombo->setObjectName(QStringLiteral("ConfigCombo"));
    ConfigCombo->setEditable(false);
    ConfigCombo->setMaxVisibleItems(15);
    ConfigCombo->setMinimumWidth(260);
    ConfigCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* label = new QLabel(QStringLiteral("Конфигурация"));
    label->setBuddy(ConfigCombo);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(ConfigCombo);
    layout->addSpacing(8);
    layout->addWidget(buttons);
    // With a fixed size constraint the dialog keeps its size hint and cannot be resized, so the
    // combo box, which widens to its longest name, sets the dialog's width.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TConfigListDlg::SetConfigs(const QStringList& names, const QString& preferred)
{
    ConfigCombo->clear();
    ConfigCombo->addItems(names);
    // The first name equal to preferred, ignoring case, is preselected, and with no match the
    // first entry is. For names {"Main", "Test"} and preferred "test" the index becomes 1; for
    // "Other" it stays 0.
    int index = 0;
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(preferred, Qt::CaseInsensitive) == 0) {
            index = i;
            break;
        }
    // An empty list gets no current entry rather than index 0.
    ConfigCombo->setCurrentIndex(names.isEmpty() ? -1 : index);
    // The size is settled before centring so that rect() already has the final size.
    adjustSize();
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

QString TConfigListDlg::Chosen() const
{
    return ConfigCombo->currentText();
}

bool TConfigListDlg::Choose(const QStringList& names, const QString& preferred, QString& chosen)
{
    TConfigListDlg dialog;
    dialog.SetConfigs(names, preferred);
    // On Cancel or when the window is closed, chosen is left as it was.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    chosen = dialog.Chosen();
    return true;
}
