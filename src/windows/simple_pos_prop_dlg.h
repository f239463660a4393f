#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QScrollBar;
class TNumEdit;
class TokfConstruction;

// The dialog of a new position: number, name, pieces, product type, one of eight shapes and the
// shape's sizes. On OK the construction takes them with the order's systems and codes and builds
// its sashes; nothing of it changes on Cancel or when the build fails.
class TSimplePosPropDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TSimplePosPropDlg(QWidget* parent = nullptr);

    // True when the user confirmed and the construction was built. The construction's order
    // gives the position count and the codes; a construction without one is refused.
    bool Execute(TokfConstruction* construction);

public slots:
    // Refuses sizes below the least the catalogue's complects allow, naming the limit.
    void accept() override;

private:
    void Open(const TokfConstruction& construction);
    void ObjTypeChange();
    void OpenExisting(const TokfConstruction& construction);
    QString SizeProblem(QWidget*& field) const;
    void FigScrollChange();
    void WidthEditChange();
    void HXEditChange();
    void HYEditChange();
    void RadiusEditChange();
    void RadiusEditExit();
    // The arch radius is at least half the width: a smaller one cannot span the opening.
    void RaiseRadius();
    void SetArchRadius(double radius);
    bool Confirm(TokfConstruction& construction);
    int Figure() const;
    bool eventFilter(QObject* watched, QEvent* event) override;

    QLineEdit* PosNoEdit;
    TNumEdit* NumEdit;
    QLineEdit* NameEdit;
    QComboBox* ObjTypeCombo;
    QScrollBar* FigScroll;
    QLabel* FigImage;
    TNumEdit* WidthEdit;
    TNumEdit* HeightEdit;
    TNumEdit* HXEdit;
    TNumEdit* HYEdit;
    TNumEdit* RadiusEdit;

    int DefaultWidth = 0;
    int DefaultHeight = 0;
    // A rule writing another field must not start that field's rules again.
    bool Coupling = false;
    // Typed by the user: the product type no longer proposes them.
    bool NameTyped = false;
    bool SizesTyped = false;
    // The dialog changes an existing position rather than making a new one.
    bool Existing = false;
};
