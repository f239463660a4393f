#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "model/mat_list.h"
#include "platform/expr/expr_value.h"
#include "platform/report/report_data_source.h"

class TReport;
class TReportView;
class TTable;
class TokfConstruction;
class TokfFurnComp;
class TokfOrder;
class TokfOrderSelection;

// The report data module: binds the report being printed to an order or a selection. Templates
// read the document through its data sources (frdOrderPosSpec, frdSelPosSpec,
// frdFrameFurnCompSpec, frdFurnCompItemSpec, frdOrderMatList), its variables (_OKF_..., _ORDER_...,
// _SEL_..., _POS_..., _OMS_..., _CFCS_..., _FCIS_...) and its functions (_INIT_ORDERMATLIST,
// _MONEYBYWORD_RUS, _GETCATALOG_FIELDBYID, ...); these names are the contract with every template.
// Catalogue look-ups go by key and never move the cursors of the shared tables, which the engine
// may be standing on.
//
// One per program, created at start-up; Current() reaches it. A run: SetReportObject, load the
// template, BindReport, prepare and print, ReleaseReport. The document must outlive the printed
// pages (the sketches draw its positions).
class TDM_Report
{
public:
    TDM_Report();
    ~TDM_Report();
    TDM_Report(const TDM_Report&) = delete;
    TDM_Report& operator=(const TDM_Report&) = delete;

    // The newest module not yet destroyed; nullptr when none.
    static TDM_Report* Current();

    // The document to print; the other kind is cleared, and so are the current position and entry.
    void SetReportObject(TokfOrder* order);
    void SetReportObject(TokfOrderSelection* selection);
    // Installs the variable, function and before-print handlers and the data sources on the report.
    void BindReport(TReport& report);
    // Forgets the document, the report and the material list built for it.
    void ReleaseReport();

    TokfOrder* Order() const { return CurOrder; }
    TokfOrderSelection* Selection() const { return CurSelection; }

    // The handlers (names in any letter case). False: no group knows the name / not a function.
    bool GetValue(const QString& name, TExprValue& value);
    bool CallFunction(const QString& name, const QStringList& arguments, TExprValue& result);
    // Binds sketch frames to the current position.
    void BeforePrint(TReportView& view);

    TReportUserDataSource frdOrderPosSpec;
    TReportUserDataSource frdSelPosSpec;
    TReportUserDataSource frdFrameFurnCompSpec;
    TReportUserDataSource frdFurnCompItemSpec;
    TReportUserDataSource frdOrderMatList;

private:
    void DeclareSources();
    void SetPosition(TokfConstruction* position);
    void LoadEntryPosition();

    bool FirmValue(const QString& name, TExprValue& value) const;
    bool OrderValue(const QString& name, TExprValue& value) const;
    bool SelectionEntryValue(const QString& name, TExprValue& value) const;
    bool PositionValue(const QString& name, TExprValue& value) const;
    bool SelectionValue(const QString& name, TExprValue& value) const;
    bool MatLineValue(const QString& name, TExprValue& value) const;
    bool ComplectValue(const QString& name, TExprValue& value) const;
    bool ItemValue(const QString& name, TExprValue& value) const;

    QString Argument(const QStringList& arguments, int index) const;
    void InitMatList(const QString& sort, bool selection);
    // Decimals of the printed document's currency.
    int ListDecimals() const;

    TokfOrder* CurOrder = nullptr;
    TokfOrderSelection* CurSelection = nullptr;
    int PositionIndex = -1;
    TokfConstruction* CurPosition = nullptr;
    int EntryIndex = -1;
    TokfFurnComp* CurComplect = nullptr;
    int ItemIndex = 0;
    std::unique_ptr<TokfMatList> MatList;
    int MatIndex = 0;
    TReport* Bound = nullptr;
    // The orders of the selection's entries loaded so far: their positions stay drawable until the
    // report is released.
    std::vector<std::unique_ptr<TokfOrder>> EntryOrders;
    TDM_Report* Previous = nullptr;
};

// A catalogue value as a template prints it: text as it stands, numbers as the expression language
// writes them; empty for a blank value.
QString CatalogText(const QVariant& value);
// The value of a field of the table's row whose key field equals the key, without moving the
// table's cursor; null when the table is closed, the row is missing or the table lacks the field.
QVariant KeyedValue(TTable& table, const QString& keyField, const QVariant& key, const QString& field);
