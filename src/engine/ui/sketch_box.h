#pragma once

#include <QWidget>

class TokfConstruction;

// The live sketch of a position: its sashes with their opening and handle symbols and the
// dimension chains, fitted into the box.
class TSketchBox : public QWidget
{
    Q_OBJECT
public:
    explicit TSketchBox(QWidget* parent = nullptr);

    void SetConstruction(const TokfConstruction* construction);
    QSize sizeHint() const override { return {320, 320}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const TokfConstruction* Construction = nullptr;
};
