#pragma once

#include <QDialog>

class QTextBrowser;

// The user guide shipped with the program (share/diravir/help, or data/help of the source tree),
// shown in a window of its own beside the frame; F1 opens it at the page of the active window.
class THelpViewer : public QDialog
{
    Q_OBJECT
public:
    explicit THelpViewer(QWidget* parent = nullptr);
    // Shows the page ("order.html"); false, after saying so, when the guide is not installed.
    bool ShowPage(const QString& page);
    QString CurrentPage() const;
    QTextBrowser* Browser() const { return View; }

    // The folder of the guide; empty when it is not installed.
    static QString HelpDir();

private:
    QTextBrowser* View;
};
