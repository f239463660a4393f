#pragma once

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QProgressBar;
class QPushButton;
class TSearchAnimation;

// A small modal window for long work done on the user-interface thread: the text, a computer
// searching, "%d из %d" with a bar, and "Отмена". While it is shown, input reaches only this
// window; Step lets painting and the window's own input through, so the application never looks
// frozen.
class TProgressWindow : public QDialog
{
    Q_OBJECT
public:
    TProgressWindow(const QString& text, int total, QWidget* parent = nullptr);
    ~TProgressWindow() override;

    // `done` steps of `total` are finished. Repaints at most every few dozen milliseconds, and
    // always for the last step. False once the user asked to stop.
    bool Step(int done);
    bool Cancelled() const { return CancelAsked; }

    QProgressBar* Bar() const { return ProgressBar; }
    QPushButton* CancelButton() const { return Cancel; }

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Update(int done);

    int Total;
    bool CancelAsked = false;
    QElapsedTimer SinceRepaint;
    TSearchAnimation* Animation;
    QLabel* Counter;
    QProgressBar* ProgressBar;
    QPushButton* Cancel;
};
