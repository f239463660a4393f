#pragma once

#include <QDialog>
#include <memory>

#include "engine/complect_filters.h"
#include "model/construction.h"
#include "model/furn_comp.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QTableWidget;
class TCatalogCombo;
class TNumEdit;
class TPropertyInspector;
class TSketchBox;
class TokfConstruction;
class TokfOrder;
class TokfFurnComp;

// The fittings of one position: the systems and codes of the whole position, and for each sash
// its complects, handle height, property choices and additional complects, with a live sketch and
// the specification they give. Each sash's choice is kept in a store of its own while the page
// shows the other one. The construction changes when the specification page is entered and on OK.
class TSetFurnDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TSetFurnDlg(QWidget* parent = nullptr);
    ~TSetFurnDlg() override;

    // True when the dialog closed with OK.
    bool Execute(TokfConstruction* construction);

    // The complect combo of a slot (0 main ... 6 shoot bolts).
    TCatalogCombo* SlotCombo(int slot) const;
    // The sash the first page shows: 0 left (Flugel1), 1 right (Flugel2).
    int CurrentSash() const { return Current; }
    // A sash's store; the shown sash's is brought up to date first.
    const TComplectChoice& Store(int sash);
    const TokfConstruction* ScratchConstruction() const { return Scratch.get(); }

    QTabWidget* PC;
    QWidget* TS_1;
    QWidget* TS_2;
    QWidget* TS_3;
    QLineEdit* PosNoEdit;
    TNumEdit* NumEdit;
    TCatalogCombo* FurnSysCombo;
    TCatalogCombo* ProfSysCombo;
    TCatalogCombo* ColorCombo;
    TCatalogCombo* FalzCombo;
    TCatalogCombo* DornCombo;
    TCatalogCombo* StulpTypeCombo;
    TCatalogCombo* OpenTypeCombo;
    TNumEdit* WidthEdit;
    TNumEdit* ThicknessEdit;
    QRadioButton* LeftFlugelRadio;
    QRadioButton* RightFlugelRadio;
    TCatalogCombo* ComplectCombo;
    TCatalogCombo* HandleCombo;
    TCatalogCombo* HingeCombo;
    TCatalogCombo* LockCombo;
    TCatalogCombo* CylinderCombo;
    TCatalogCombo* DriveCombo;
    TCatalogCombo* LatchCombo;
    QCheckBox* UserDefineHeightCheck;
    TNumEdit* UserDefineHeightEdit;
    QLabel* StulpLab;
    QLabel* LatchLab;
    QLabel* FalzSizeLab;
    // Why no main complect of the system fits the sash, when none does.
    QLabel* SizeProblemLab;
    // What a calculation of the page's choice would refuse (a lock the backset does not take).
    QLabel* CalcProblemLab;
    TSketchBox* PaintBox;
    TPropertyInspector* DI;
    QListWidget* ComplectListView;
    QPushButton* AddComplectBut;
    QPushButton* DeleteComplectBut;
    QStackedWidget* ItemStack;
    QTableWidget* ItemListView;
    QLabel* CostPanel;
    QPushButton* AddArticleBut;
    QPushButton* EditArticleBut;
    QPushButton* DeleteArticleBut;
    QCheckBox* NoRecalcCheck;
    QLabel* DopCompExistsLab;
    QPushButton* OKBut;
    QPushButton* CancelBut;

public slots:
    void accept() override;
    // Asks first when the user chose, typed or corrected anything.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The pages (each in a file of its own).
    QWidget* BuildMainPage();
    QWidget* BuildExtraPage();
    QWidget* BuildSpecPage();
    void BindCombos();

    void Open(TokfConstruction& construction);
    // No list leaves a filter on the tables it shares with the rest of the program.
    void ClearFilters();
    // The sash the page shows: its store in, or the page out into its store.
    void LoadPage(int sash);
    void SavePage();
    void SwitchSash(int sash);
    void ShowSashSize();
    void ShowSizeProblem();
    void CheckCalculation();
    // Whether the slot's list offers the complect now.
    bool Offered(int slot, const QString& code) const;

    // Reactions of the first page.
    void FurnSysChanged();
    void ComplectChanged(int slot);
    void UserDefineHeightClicked(bool checked);
    void UpdateHeightEdit();
    void RefreshSketch();
    // Rebuilds the property rows of a slot (-1: all), keeping the values chosen where the rows
    // still offer them.
    void RebuildProperties(int slot);
    Engine::TComplectListContext ListContext(int slot) const;
    static QString* SlotCode(TComplectChoice& choice, int slot);

    // Additional complects.
    void ShowExtraComplects(const QStringList& codes);
    QStringList ExtraComplects() const;
    void AddComplectButClick();
    void DeleteComplectButClick();

    // The specification.
    void PageChanged(int index);
    void FillItems();
    void AddArticleButClick();
    void EditArticleButClick();
    void DeleteArticleButClick();
    // The complect and line of a list row; false for the blank separator.
    bool LineOf(int row, TokfFurnComp*& complect, int& index) const;

    // Checks the main complects, then hands the whole choice to the construction; false after
    // the message when something is missing or the calculation fails (the construction is then
    // as before).
    bool ApplyFittings();
    // The whole choice of the pages as ApplyFittings hands it over.
    TFittingsChoice ChosenFittings();
    // A calculation replaces the lines corrected by hand: it asks first, naming them, and then
    // applies the fittings. False when declined or failed.
    bool RecalculateAsking();
    // Whether the pages choose other fittings than those the lines were calculated for.
    bool ChoiceChanged();
    struct TShownValue
    {
        float Value = 0;
        QString Text;
    };
    float ReadFloat(const TNumEdit* edit, const TShownValue& shown) const;

    TokfConstruction* Construction = nullptr;
    TokfOrder* Order = nullptr;
    std::unique_ptr<TokfConstruction> Scratch;
    TComplectChoice Stores[2];
    int Current = 0;
    int CommonGroup = 0;
    int Material = 0;
    Engine::TComplectGroups Groups;
    // The profile sizes as shown at opening, given back exactly unless edited.
    TShownValue ShownWidth;
    TShownValue ShownThickness;
    // The choice the construction's lines were last calculated for.
    TFittingsChoice CalculatedChoice;
    // The construction was calculated or its lines corrected while the dialog was open.
    bool Touched = false;
};
