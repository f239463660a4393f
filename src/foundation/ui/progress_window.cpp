/*
 * Shows a modal progress window for work that runs on the user-interface thread. The constructor
 * builds and shows the window. The work then calls Step after each unit. Step repaints the
 * counter, the bar and TSearchAnimation at most every RepaintMs, and returns false once Cancel,
 * Esc or the close box asked to stop. Asking to stop only sets CancelAsked; the window stays up
 * until its owner destroys it.
 */
#include "foundation/ui/progress_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {
// With steps of 1 ms each and Total 1000, Step repaints about every 40th step.
constexpr int RepaintMs = 40;
}

// A monitor with a magnifying glass circling over its screen.
class TSearchAnimation : public QWidget
{
public:
    TSearchAnimation() { setFixedSize(64, 56); }
    void Advance()
    {
        // Each repaint moves the glass by 0.35 radians, so one round takes about 18 repaints.
        Phase += 0.35;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor frame(70, 70, 80);
        p.setPen(QPen(frame, 2));
        p.setBrush(QColor(225, 235, 250));
        p.drawRoundedRect(QRectF(6, 4, 44, 32), 3, 3);
        p.setBrush(frame);
        p.drawRect(QRectF(22, 37, 12, 4));
        p.drawRect(QRectF(14, 41, 28, 3));
        p.setPen(QPen(QColor(150, 170, 200), 1));
        for (int line = 0; line < 4; ++line)
            p.drawLine(QPointF(11, 10 + line * 6), QPointF(line % 2 ? 38 : 44, 10 + line * 6));
        // The glass circles an ellipse 10 wide and 7 high around the screen's middle; the handle
        // is drawn first so the lens covers its inner end.
        const QPointF centre(28 + 10 * std::cos(Phase), 20 + 7 * std::sin(Phase));
        p.setPen(QPen(QColor(120, 70, 20), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(centre + QPointF(6, 6), centre + QPointF(14, 14));
        p.setPen(QPen(QColor(40, 40, 40), 2));
        p.setBrush(QColor(255, 255, 255, 140));
        p.drawEllipse(centre, 8, 8);
    }

private:
    double Phase = 0;
};

TProgressWindow::TProgressWindow(const QString& text, int total, QWidget* parent)
    : QDialog(parent), Total(qMax(total, 0)), Animation(new TSearchAnimation), Counter(new QLabel),
      ProgressBar(new QProgressBar), Cancel(new QPushButton(QStringLiteral("Отмена")))
{
    setObjectName(QStringLiteral("ProgressWindow"));
    setWindowTitle(QApplication::applicationName());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowModality(Qt::ApplicationModal);
    // A range of 0..0 would turn the bar into a busy indicator, so Total 0 still gets the range
    // 0..1.
    ProgressBar->setRange(0, qMax(Total, 1));
    ProgressBar->setTextVisible(false);
    Cancel->setObjectName(QStringLiteral("CancelBut"));
    connect(Cancel, &QPushButton::clicked, this, &TProgressWindow::reject);

    auto* label = new QLabel(text);
    label->setWordWrap(true);
    auto* right = new QVBoxLayout;
    right->addWidget(label);
    right->addWidget(Counter);
    right->addWidget(ProgressBar);
    auto* top = new QHBoxLayout;
    top->addWidget(Animation, 0, Qt::AlignTop);
    top->addLayout(right, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    setMinimumWidth(360);

    // The window is painted before the work starts. The timer starts afterwards, so the first Step
    // repaints only after RepaintMs, unless done has reached Total.
    Update(0);
    show();
    QApplication::processEvents();
    SinceRepaint.start();
}

TProgressWindow::~TProgressWindow() = default;

bool TProgressWindow::Step(int done)
{
    if (done >= Total || SinceRepaint.elapsed() >= RepaintMs) {
        Update(done);
        QApplication::processEvents();
        SinceRepaint.restart();
    }
    return !CancelAsked;
}

void TProgressWindow::Update(int done)
{
    // Counts above Total are clamped, so Step(1200) with Total 1000 shows 1000 of 1000 and a full
    // bar.
    Counter->setText(QStringLiteral("%1 из %2").arg(qMin(done, Total)).arg(Total));
    ProgressBar->setValue(qMin(done, Total));
    Animation->Advance();
}

void TProgressWindow::reject()
{
    // Unlike QDialog's reject, this does not hide the window; disabling the button makes a second
    // click do nothing.
    CancelAsked = true;
    Cancel->setEnabled(false);
}

// The work decides when the window goes; closing it asks the work to stop.
void TProgressWindow::closeEvent(QCloseEvent* event)
{
    reject();
    event->ignore();
}
