#pragma once

#include <functional>

// A named source of rows for the data bands. The report calls First before the first row, Next
// after each row and asks Eof before every row; Prior is there for the sources' own use (the
// report data module declares it for its lists). A source keeps its current row itself: the
// variables of the row are read through the report's variable handler.
class TReportDataSource
{
public:
    virtual ~TReportDataSource() = default;
    virtual void First() = 0;
    virtual void Next() = 0;
    virtual void Prior() {}
    virtual bool Eof() const = 0;
};

// A source made of callbacks, as the report data module declares its sources. A missing First,
// Next or Prior does nothing; a missing Eof ends the source at once.
class TReportUserDataSource : public TReportDataSource
{
public:
    std::function<void()> OnFirst;
    std::function<void()> OnNext;
    std::function<void()> OnPrior;
    std::function<bool()> OnCheckEof;

    void First() override
    {
        if (OnFirst)
            OnFirst();
    }
    void Next() override
    {
        if (OnNext)
            OnNext();
    }
    void Prior() override
    {
        if (OnPrior)
            OnPrior();
    }
    bool Eof() const override { return !OnCheckEof || OnCheckEof(); }
};

// A fixed number of rows: for data bands with "rows" and no source, and for previews of a
// template without a document.
class TReportRowsSource : public TReportDataSource
{
public:
    explicit TReportRowsSource(int rows = 1) : Rows(rows) {}
    void First() override { Current = 0; }
    void Next() override { ++Current; }
    void Prior() override
    {
        if (Current > 0)
            --Current;
    }
    bool Eof() const override { return Current >= Rows; }
    int Row() const { return Current; }

private:
    int Rows;
    int Current = 0;
};
