#include <QSignalSpy>
#include <gtest/gtest.h>

#include "windows/document_undo.h"

namespace {

// A document that is just its bytes.
struct TTextDocument
{
    QByteArray Text = "A";
    TDocumentUndo Undo{[this] { return Text; }, [this](const QByteArray& bytes) { Text = bytes; }};

    void Change(const QByteArray& text, const QString& name)
    {
        TUndoStep step(Undo, name);
        Text = text;
    }
};

TEST(DocumentUndo, SavedStateFollowsTheHistoryAndAnUnchangedCommandLeavesNoStep)
{
    TTextDocument doc;
    doc.Undo.Restart();
    QList<bool> saved;
    QObject::connect(&doc.Undo, &TDocumentUndo::SavedChanged, [&](bool s) { saved << s; });

    doc.Change("A", QStringLiteral("ничего"));
    EXPECT_EQ(doc.Undo.Stack().count(), 0);
    doc.Change("B", QStringLiteral("первое"));
    doc.Change("C", QStringLiteral("второе"));
    EXPECT_EQ(doc.Undo.Stack().undoText(), QStringLiteral("второе"));
    doc.Undo.Stack().undo();
    doc.Undo.Stack().undo();
    EXPECT_EQ(doc.Text, "A");
    doc.Undo.Stack().redo();
    EXPECT_EQ(doc.Text, "B");
    // Saved at B: undoing to A or redoing to C is a change again, coming back to B is not.
    doc.Undo.MarkSaved();
    doc.Undo.Stack().redo();
    EXPECT_EQ(doc.Text, "C");
    doc.Undo.Stack().undo();
    EXPECT_EQ(saved, (QList<bool>{false, true, false, true, false, true}));

    // A reload starts the history anew: nothing before it can be undone.
    doc.Text = "R";
    doc.Undo.Restart();
    EXPECT_FALSE(doc.Undo.Stack().canUndo());
    doc.Change("S", QStringLiteral("после"));
    doc.Undo.Stack().undo();
    EXPECT_EQ(doc.Text, "R");
    EXPECT_FALSE(doc.Undo.Stack().canUndo());
}

TEST(DocumentUndo, HoldsAHundredStepsAndFiftyMegabytesAtMost)
{
    TTextDocument doc;
    doc.Undo.Restart();
    for (int i = 1; i <= 150; ++i)
        doc.Change(QByteArray::number(i), QStringLiteral("шаг %1").arg(i));
    EXPECT_EQ(doc.Undo.Stack().count(), 100);
    while (doc.Undo.Stack().canUndo())
        doc.Undo.Stack().undo();
    EXPECT_EQ(doc.Text, "50");

    // Steps of 2 x 6 MB: four fit into 50 MB, the fifth pushes the oldest out, and with it the
    // saved state, which no undo reaches any more.
    TTextDocument big;
    big.Text = QByteArray(6 * 1024 * 1024, '0');
    big.Undo.Restart();
    for (char c : {'1', '2', '3', '4', '5'})
        big.Change(QByteArray(6 * 1024 * 1024, c), QStringLiteral("большой %1").arg(QLatin1Char(c)));
    EXPECT_EQ(big.Undo.Stack().count(), 4);
    EXPECT_LE(big.Undo.HeldBytes(), TDocumentUndo::MaxBytes);
    EXPECT_EQ(big.Undo.Stack().undoText(), QStringLiteral("большой 5"));
    QSignalSpy saved(&big.Undo, &TDocumentUndo::SavedChanged);
    while (big.Undo.Stack().canUndo())
        big.Undo.Stack().undo();
    EXPECT_EQ(big.Text, QByteArray(6 * 1024 * 1024, '1'));
    EXPECT_FALSE(big.Undo.Stack().isClean());
    EXPECT_EQ(saved.count(), 0);
}

} // namespace
