#pragma once

#include <QWidget>

class TokfConstruction;

// The sketch of the order window's current position with its dimensions.
class TPositionSketch : public QWidget
{
    Q_OBJECT
public:
    explicit TPositionSketch(QWidget* parent = nullptr);
    // Not owned; null shows nothing.
    void SetPosition(const TokfConstruction* position);
    const TokfConstruction* Shown() const { return Position; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // Clicks on the sketch stay on it (the panel around it opens the order header).
    void mousePressEvent(QMouseEvent* event) override;

private:
    const TokfConstruction* Position = nullptr;
};
