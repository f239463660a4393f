#pragma once

#include <QMap>
#include <QWidget>

class QToolButton;
class TDataGrid;

enum class TNavButton { First, PriorPage, Prior, Next, NextPage, Last, Insert, Edit, Post, Cancel, Refresh };

// A record navigator: a row of small buttons with their hints, for a grid's table.
class TNavigator : public QWidget
{
    Q_OBJECT
public:
    struct TEntry
    {
        TNavButton Button;
        QString Hint;
    };
    explicit TNavigator(const QList<TEntry>& buttons, QWidget* parent = nullptr);

    QToolButton* Button(TNavButton which) const { return Buttons.value(which); }
    QList<TNavButton> Shown() const { return Order; }

    // Runs the buttons on the grid's table (moves go through the grid, so that a row left in
    // edit is posted first) and keeps them enabled as the table's state allows.
    void BindGrid(TDataGrid* grid);
    void Run(TNavButton which);
    void UpdateButtons();

signals:
    void Clicked(TNavButton which);

private:
    QMap<TNavButton, QToolButton*> Buttons;
    TDataGrid* Grid = nullptr;
    QList<TNavButton> Order;
};
