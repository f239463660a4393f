/*
 * Builds a frameless white splash window: a logo beside three stacked text labels, then a status
 * line and a 0–100 progress bar that shows no text, at a fixed size centred on the primary screen.
 * SetStatus and SetProgress change their widget and repaint it at once. Status and Progress read
 * the current values back. The child widgets are created without parents and become the form's
 * through its layouts.
 */
#include "config/ui/splash_form.h"

#include "foundation/ui/icons.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

TSplashForm::TSplashForm(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint),
      StatusLabel(new QLabel(QStringLiteral("Загрузка..."))), ProgressBar(new QProgressBar)
{
    setObjectName(QStringLiteral("SplashForm"));
    // Without auto-fill, the Window colour set below would not be painted as this widget's
    // background.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::WindowText, QColor(0x1F, 0x2A, 0x3A));
    setPalette(p);

    auto* logo = new QLabel;
    logo->setPixmap(ProductLogo(96));
    auto* title = new QLabel(QStringLiteral("ФУРНИТУРА "));
    title->setObjectName(QStringLiteral("TitleLabel"));
    QFont big = title->font();
    big.setPointSize(26);
    big.setBold(true);
    title->setFont(big);
    auto* version = new QLabel(QStringLiteral("ВЕРСИЯ 3.80"));
    version->setObjectName(QStringLiteral("VersionLabel"));
    QFont middle = version->font();
    middle.setPointSize(11);
    middle.setBold(true);
    version->setFont(middle);
    auto* maker = new QLabel(QStringLiteral("Diravir"));
    maker->setStyleSheet(QStringLiteral("color: #1F4E8C;"));
    QFont makerFont = maker->font();
    makerFont.setPointSize(12);
    maker->setFont(makerFont);

    auto* texts = new QVBoxLayout;
    texts->addWidget(maker);
    texts->addWidget(title);
    texts->addWidget(version);
    texts->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(logo, 0, Qt::AlignTop);
    top->addSpacing(16);
    top->addLayout(texts, 1);

    StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);
    ProgressBar->setFixedHeight(14);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 18);
    layout->addLayout(top);
    layout->addSpacing(12);
    layout->addWidget(StatusLabel);
    layout->addWidget(ProgressBar);
    // The size is at least 440×230 and grows to the size hint where the content needs more: a hint
    // of 460×210 gives 460×230. The size must be fixed before centring, which reads rect().
    setFixedSize(QSize(440, 230).expandedTo(sizeHint()));
    CenterOnScreen();
}

void TSplashForm::CenterOnScreen()
{
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TSplashForm::SetStatus(const QString& text)
{
    StatusLabel->setText(text);
    StatusLabel->repaint();
}

void TSplashForm::SetProgress(int percent)
{
    ProgressBar->setValue(percent);
    ProgressBar->repaint();
}

QString TSplashForm::Status() const { return StatusLabel->text(); }
int TSplashForm::Progress() const { return ProgressBar->value(); }
