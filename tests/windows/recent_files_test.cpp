/*
 * Tests the frame's list of recently opened files. Each test stores registry data in a temporary
 * file named by DIRAVIR_REGISTRY and shows a frame with a test child factory and a recent-file
 * list for the "Демо" configuration. The first test opens ten files and checks newest-first order,
 * the limit of nine, numbered texts and the list's place at the end of the file menu. It also
 * checks that reopened or saved files move to the front and that each configuration keeps its own
 * list. The second test checks that an entry opens the right kind of child, and that a deleted
 * file is reported and removed.
 */
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "config/recent_files.h"
#include "support/scripted_messages.h"
#include "windows/main_form.h"
#include "windows/test_child.h"

namespace {

class RecentFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        // The registry lives in this test's own folder and is unset in TearDown after the frame is
        // gone.
        qputenv("DIRAVIR_REGISTRY", Dir.filePath(QStringLiteral("registry.ini")).toLocal8Bit());
        TScriptedMessages::Current().Clear();
        TFrameSettings settings;
        settings.ConfigName = QStringLiteral("Демо");
        Form = std::make_unique<TMainForm>(settings);
        Form->SetChildFactory(&Factory);
        Form->SetRecentFiles(&Recent);
        Form->show();
    }
    void TearDown() override
    {
        Form.reset();
        qunsetenv("DIRAVIR_REGISTRY");
    }

    // Creates an empty file so that opening it finds an existing path, and returns that path with
    // native separators.
    QString File(const QString& name)
    {
        const QString path = QDir::toNativeSeparators(Dir.filePath(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }
    QStringList Shown() const
    {
        QStringList texts;
        for (QAction* item : Form->RecentFileItems())
            texts << item->text();
        return texts;
    }

    QTemporaryDir Dir;
    TTestFactory Factory;
    // The list is bound to the configuration name, and SetUp hands it to the frame.
    TRecentFiles Recent{QStringLiteral("Демо")};
    std::unique_ptr<TMainForm> Form;
};

TEST_F(RecentFilesTest, NewestFirstNineAtMostAndKeptPerConfiguration)
{
    QStringList files;
    for (int i = 1; i <= 10; ++i)
        files << File(QStringLiteral("%1.kfo370").arg(i));
    for (const QString& file : files)
        Form->OpenDocument(TChildKind::Order, file);

    // The tenth opening pushed the first file off; the digits are the mnemonics.
    QStringList expected;
    // For i=10 the entry is "&1" with 10.kfo370; for i=2 it is "&9" with 2.kfo370.
    for (int i = 10; i >= 2; --i)
        expected << QStringLiteral("&%1 %2").arg(11 - i).arg(files.at(i - 1));
    EXPECT_EQ(Shown(), expected);
    // They are the last items of "&Файл".
    const auto* fileMenu = Form->findChild<QMenu*>(QStringLiteral("FileMenu"));
    ASSERT_TRUE(fileMenu);
    const QList<QAction*> fileItems = fileMenu->actions();
    ASSERT_FALSE(fileItems.isEmpty());
    EXPECT_EQ(fileItems.last(), Form->RecentFileItems().last());

    // Opening an entry again, or saving a file, puts it first without repeating it.
    Form->OpenRecentFile(5); // 6.kfo370, already open: brought forward
    EXPECT_EQ(Shown().first(), QStringLiteral("&1 %1").arg(files.at(5)));
    EXPECT_EQ(Shown().at(5), QStringLiteral("&6 %1").arg(files.at(4)));
    EXPECT_EQ(Shown().size(), 9);
    TTestChild* selection = Factory.Make(TChildKind::Selection, QStringLiteral("selection"));
    Form->AddChild(selection);
    selection->Path = File(QStringLiteral("Выборка 3.kfs370"));
    // The saved file is put in front and the list stays at nine, so 2.kfo370 drops off and
    // 3.kfo370 is now last.
    EXPECT_TRUE(Form->SaveChild(selection));
    EXPECT_EQ(Shown().first(), QStringLiteral("&1 %1").arg(selection->Path));
    EXPECT_EQ(Shown().last(), QStringLiteral("&9 %1").arg(files.at(2)));

    // A fresh frame of the same configuration shows the same list; another configuration its own.
    EXPECT_EQ(TRecentFiles(QStringLiteral("Демо")).Files().size(), 9);
    EXPECT_TRUE(TRecentFiles(QStringLiteral("Склад")).Files().isEmpty());
}

TEST_F(RecentFilesTest, EntryOpensItsKindAndAMissingFileIsSaidAndTakenOff)
{
    const QString order = File(QStringLiteral("Заказ 12.kfo370"));
    const QString selection = File(QStringLiteral("Выборка 3.kfs370"));
    Recent.Add(order);
    Recent.Add(selection);
    // The list is handed to the frame again after entries were added to it directly.
    Form->SetRecentFiles(&Recent);

    // Newest first: item 0 is the selection, which was added last.
    Form->RecentFileItems().at(0)->trigger();
    ASSERT_EQ(Factory.Made.size(), 1);
    EXPECT_EQ(Factory.Made.at(0)->Kind(), TChildKind::Selection);
    EXPECT_EQ(Factory.Made.at(0)->Path, selection);

    ASSERT_TRUE(QFile::remove(order));
    // Item 1 is the deleted order: no child is made, a message is shown and the entry is removed.
    Form->RecentFileItems().at(1)->trigger();
    EXPECT_EQ(Factory.Made.size(), 1);
    EXPECT_EQ(TScriptedMessages::Current().Texts(),
              QStringList{QStringLiteral("Файл \"%1\" не найден: он удалён, перемещён или недоступен.\r\n"
                                         "Файл убран из списка последних файлов.")
                              .arg(order)});
    EXPECT_EQ(Recent.Files(), QStringList{selection});
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("&1 %1").arg(selection)});
}

} // namespace
